#include "platform/ui/form.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QWindow>
#include <QLayout>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/application.h"
#include "platform/ui/mnemonics.h"

namespace {
constexpr int kFrame = 4;       // sizeable frame, each side
constexpr int kCaptionBar = 19;
constexpr int kMenuBar = 19;
}  // namespace

// The top-level Qt window: forwards show and close to the form.
class TForm::FormWindow final : public QWidget {
 public:
  explicit FormWindow(TForm& form) : form_(form) {}

 protected:
  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    if (!event->spontaneous()) Guard([this] { form_.FormShow(); });
  }
  void closeEvent(QCloseEvent* event) override {
    event->accept();
    if (form_.OnClosed) Guard(form_.OnClosed);
  }
  // A push button leaves Enter to its window unless it is a dialog's default button.
  void keyPressEvent(QKeyEvent* event) override {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    if (enter && plain && button != nullptr && button->isEnabled()) {
      button->click();
      return;
    }
    QWidget::keyPressEvent(event);
  }

 private:
  TForm& form_;
};

TForm::TForm() : window_(std::make_unique<FormWindow>(*this)) {
  auto* layout = new QVBoxLayout(window_.get());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  client_ = new QWidget(window_.get());
  client_->setObjectName(QStringLiteral("client"));
  layout->addWidget(client_);
  InstallMnemonics(window_.get());
}

TForm::~TForm() = default;

// Places the controls anew whenever the client area of a sizeable window changes size.
class ClientResizeFilter final : public QObject {
 public:
  ClientResizeFilter(QObject* parent, std::function<void(int, int)>& arrange)
      : QObject(parent), arrange_(arrange) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize && arrange_) {
      const QWidget* client = static_cast<QWidget*>(watched);
      Guard([&] { arrange_(client->width(), client->height()); });
    }
    return false;
  }

 private:
  std::function<void(int, int)>& arrange_;
};

QMenuBar* TForm::MenuBar() {
  if (!menuBar_) {
    menuBar_ = new QMenuBar(window_.get());
    menuBar_->setNativeMenuBar(false);
    // The platform's menu bar height, whatever this style would make of it: the client
    // area below it keeps its designed size.
    menuBar_->setFixedHeight(kMenuBar);
    static_cast<QVBoxLayout*>(window_->layout())->insertWidget(0, menuBar_);
  }
  return menuBar_;
}

std::string TForm::Caption() const { return window_->windowTitle().toStdString(); }

void TForm::SetCaption(const std::string& caption) {
  window_->setWindowTitle(QString::fromStdString(caption));
}

void TForm::SetOuterSize(int width, int height, bool withMenu) {
  outerWidth_ = width;
  outerHeight_ = height;
  const int clientHeight = height - 2 * kFrame - kCaptionBar - (withMenu ? kMenuBar : 0);
  client_->setFixedSize(width - 2 * kFrame, clientHeight);
}

void TForm::SetClientSize(int width, int height) {
  outerWidth_ = width;
  outerHeight_ = height;
  client_->setFixedSize(width, height);
}

void TForm::SetSizeable(std::function<void(int width, int height)> arrange) {
  const QSize designed = client_->size();
  window_->layout()->setSizeConstraint(QLayout::SetMinimumSize);
  client_->setMinimumSize(designed);
  client_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  client_->resize(designed);
  window_->resize(designed.width(), designed.height() + (menuBar_ ? kMenuBar : 0));
  arrange_ = std::move(arrange);
  client_->installEventFilter(new ClientResizeFilter(client_, arrange_));
  Guard([&] { arrange_(designed.width(), designed.height()); });
}

void TForm::SetBorder(Border border) {
  border_ = border;
  ApplyWindowFlags();
}

void TForm::SetSystemMenu(bool shown) {
  systemMenu_ = shown;
  ApplyWindowFlags();
}

void TForm::SetStayOnTop(bool onTop) {
  stayOnTop_ = onTop;
  ApplyWindowFlags();
}

void TForm::SetToolWindowOf(const TForm* owner) {
  owner_ = owner;
  ApplyWindowFlags();
}

bool TForm::HasCloseBox() const {
  const Qt::WindowFlags flags = window_->windowFlags();
  if (flags & Qt::FramelessWindowHint) return false;
  // Without the customize hint the window system decides, and shows a close box.
  return !(flags & Qt::CustomizeWindowHint) || (flags & Qt::WindowCloseButtonHint);
}

bool TForm::StaysOnTop() const {
  return window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void TForm::ApplyWindowFlags() {
  Qt::WindowFlags flags = Qt::Window;
  if (border_ == Border::None) {
    flags |= Qt::FramelessWindowHint;
  } else if (!systemMenu_) {
    // A caption bar with the title only: no system menu, no close, minimise or
    // maximise box.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  }
  if (stayOnTop_) flags |= Qt::WindowStaysOnTopHint;
  if (owner_) flags |= Qt::Tool;
  const bool visible = window_->isVisible();
  window_->setWindowFlags(flags);
  if (visible) window_->show();  // changing the flags hides a shown window
}

int TForm::ClientWidth() const { return client_->width(); }
int TForm::ClientHeight() const { return client_->height(); }

void TForm::CenterOnDesktop() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect desk = screen->availableGeometry();
  window_->adjustSize();
  const int w = outerWidth_ > 0 ? outerWidth_ : window_->width();
  const int h = outerHeight_ > 0 ? outerHeight_ : window_->height();
  window_->move(desk.x() + (desk.width() - w) / 2, desk.y() + (desk.height() - h) / 2);
}

void TForm::Show() {
  if (screenCenter_ && !placed_) {
    CenterOnDesktop();
    placed_ = true;
  }
  if (owner_) {
    // The window system keeps a tool window above the window it is transient for.
    owner_->Window()->winId();
    window_->winId();
    window_->windowHandle()->setTransientParent(owner_->Window()->windowHandle());
  }
  window_->show();
  window_->raise();
  window_->activateWindow();
  if (stayOnTop_) {
    // A window shown while another one is being shown (the splash from the main window's
    // FormShow) would end up below it where no window manager keeps it on top: raise it
    // again once the message loop has put the other one on the screen.
    QWidget* window = window_.get();
    QTimer::singleShot(0, window, [window] {
      if (window->isVisible()) window->raise();
    });
  }
}

void TForm::Hide() { window_->hide(); }

void TForm::Close() { window_->close(); }

bool TForm::Visible() const { return window_->isVisible(); }

bool TForm::Enabled() const { return window_->isEnabled(); }

void TForm::SetEnabled(bool enabled) { window_->setEnabled(enabled); }
