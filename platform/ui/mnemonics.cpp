/*
 * Turns Alt+letter into menu or button actions for one window. A filter on the whole application
 * sees the events of every receiver, keeps those whose widget lies in its own window, and claims
 * the letter at ShortcutOverride so that the KeyPress after it arrives here too and does the work.
 * Menus and buttons are looked up anew for each event, so captions and enabled states may change
 * at run time.
 */
#include "platform/ui/mnemonics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "platform/ui/application.h"

namespace {

QChar LetterOfKey(const QKeyEvent& key) {
  // Alt must be the only modifier: Shift+Alt+L, or a digit typed on the keypad (which carries
  // KeypadModifier), gives a null QChar and passes through.
  if (key.modifiers() != Qt::AltModifier) return {};
  const int code = key.key();
  if (code >= Qt::Key_A && code <= Qt::Key_Z) return QChar(static_cast<char16_t>('a' + (code - Qt::Key_A)));
  if (code >= Qt::Key_0 && code <= Qt::Key_9) return QChar(static_cast<char16_t>('0' + (code - Qt::Key_0)));
  return {};
}

class MnemonicFilter final : public QObject {
 public:
  // The window as parent ties the filter's life to it: Qt stops calling a filter object once it is
  // deleted.
  explicit MnemonicFilter(QWidget* window) : QObject(window), window_(window) {}

  bool eventFilter(QObject* receiver, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
    // A dialog or an open popup menu is a window of its own even as a child of window_, so its
    // keys are left alone.
    if (!receiver->isWidgetType() || static_cast<QWidget*>(receiver)->window() != window_)
      return false;
    const QChar letter = LetterOfKey(*static_cast<QKeyEvent*>(event));
    if (letter.isNull()) return false;
    QAction* menu = MenuWith(letter);
    const QList<QAbstractButton*> buttons = ButtonsWith(letter);
    if (!menu && buttons.isEmpty()) return false;
    if (type == QEvent::ShortcutOverride) {
      // Ours, not a shortcut's: the key press follows, and is handled below.
      event->accept();
      return true;
    }
    Guard([&] { Act(menu, buttons); });
    return true;
  }

 private:
  QAction* MenuWith(QChar letter) const {
    const auto* menuBar = window_->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (!menuBar || !menuBar->isVisibleTo(window_)) return nullptr;
    for (QAction* action : menuBar->actions()) {
      if (action->isVisible() && action->isEnabled() && action->menu() &&
          MnemonicOf(action->text()) == letter)
        return action;
    }
    return nullptr;
  }

  QList<QAbstractButton*> ButtonsWith(QChar letter) const {
    QList<QAbstractButton*> found;
    for (QAbstractButton* button : window_->findChildren<QAbstractButton*>()) {
      if (button->isVisibleTo(window_) && button->isEnabled() &&
          MnemonicOf(button->text()) == letter)
        found.append(button);
    }
    return found;
  }

  void Act(QAction* menu, const QList<QAbstractButton*>& buttons) {
    if (menu) {
      auto* menuBar = window_->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
      menuBar->setActiveAction(menu);
      return;
    }
    if (buttons.size() == 1) {
      buttons.front()->setFocus(Qt::ShortcutFocusReason);
      buttons.front()->click();
      return;
    }
    // The next one after the focused one, in the order of creation.
    const qsizetype focused = buttons.indexOf(qobject_cast<QAbstractButton*>(QApplication::focusWidget()));
    // indexOf gives -1 when the focus is on none of these buttons, so the first is taken; with
    // three buttons, index 2 wraps to 0.
    buttons[(focused + 1) % buttons.size()]->setFocus(Qt::ShortcutFocusReason);
  }

  QWidget* window_;
};

}  // namespace

QChar MnemonicOf(const QString& caption) {
  // Stopping one short of the end means a trailing ampersand is no mnemonic. Both halves of "&&"
  // are skipped together, so "A&&B&C" gives 'c'.
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) continue;
    if (caption[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return caption[i + 1].toLower();
  }
  return {};
}

QString CaptionAsShown(const QString& caption) {
  QString shown;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    // A lone ampersand at the very end has nothing to introduce and stays in the text.
    if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
    shown += caption[i];
  }
  return shown;
}

void InstallMnemonics(QWidget* window) {
  qApp->installEventFilter(new MnemonicFilter(window));
}
