#include "platform/ui/controls.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

QColor ButtonFaceColor() { return QApplication::palette().color(QPalette::Button); }

namespace {

// A bevel one pixel wide: light top and left, dark bottom and right when raised.
void DrawBevel(QPainter& painter, QRect& rect, TPanel::Bevel bevel, const QPalette& palette) {
  if (bevel == TPanel::Bevel::None) return;
  const QColor light = palette.color(QPalette::Light);
  const QColor dark = palette.color(QPalette::Dark);
  const QColor topLeft = bevel == TPanel::Bevel::Raised ? light : dark;
  const QColor bottomRight = bevel == TPanel::Bevel::Raised ? dark : light;
  painter.setPen(topLeft);
  painter.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
  painter.drawLine(rect.left(), rect.top(), rect.left(), rect.bottom());
  painter.setPen(bottomRight);
  painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
  painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
  rect.adjust(1, 1, -1, -1);
}

}  // namespace

TPanel::TPanel(QWidget* parent) : QWidget(parent) {}

void TPanel::SetCaption(const std::string& caption) {
  caption_ = caption;
  update();
}

void TPanel::SetBevels(Bevel inner, Bevel outer) {
  inner_ = inner;
  outer_ = outer;
  update();
}

void TPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QRect rect = this->rect();
  painter.fillRect(rect, palette().color(QPalette::Button));
  DrawBevel(painter, rect, outer_, palette());
  DrawBevel(painter, rect, inner_, palette());
  if (!caption_.empty()) {
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(rect, Qt::AlignCenter, QString::fromStdString(caption_));
  }
}

TLabel::TLabel(QWidget* parent, const std::string& caption)
    : QLabel(QString::fromStdString(caption), parent), color_(ButtonFaceColor()) {
  setAutoFillBackground(true);
  SetColor(color_);
}

void TLabel::SetColor(const QColor& color) {
  color_ = color;
  QPalette p = palette();
  p.setColor(QPalette::Window, color);
  setPalette(p);
}

TStatusBar::TStatusBar(QWidget* parent, std::vector<int> widths)
    : QWidget(parent), widths_(std::move(widths)), texts_(widths_.size() + 1) {}

void TStatusBar::SetPanelText(int index, const std::string& text) {
  texts_.at(index) = text;
  update();
}

void TStatusBar::RepaintNow() { repaint(); }

void TStatusBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Button));
  int left = 0;
  for (size_t i = 0; i < texts_.size(); ++i) {
    const int w = i < widths_.size() ? widths_[i] : width() - left;
    // Each panel is a lowered box two pixels from the next one.
    QRect box(left, 2, w - 2, height() - 2);
    if (box.width() > 2) {
      QRect inner = box;
      DrawBevel(painter, inner, TPanel::Bevel::Lowered, palette());
      painter.setPen(palette().color(QPalette::ButtonText));
      painter.drawText(inner.adjusted(2, 0, -1, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       QString::fromStdString(texts_[i]));
    }
    left += w;
  }
}
