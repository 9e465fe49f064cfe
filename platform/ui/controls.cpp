/*
 * Paints panels and status bars by hand from palette colours, sets the colours, fonts and line
 * spacing of labels and memos, and chooses fonts that stand in for missing or too wide ones. One
 * helper draws the bevels and shrinks the rectangle it is given, so the order of calls decides
 * what lies inside what. Panel and status bar setters store the new state and ask Qt for a
 * repaint, which reads it later. Label captions and status texts share one font fitting routine.
 */
#include "platform/ui/controls.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QPainter>
#include <QPalette>

QColor ButtonFaceColor() { return QApplication::palette().color(QPalette::Button); }

namespace {

// A bevel one pixel wide: light top and left, dark bottom and right when raised.
void DrawBevel(QPainter& painter, QRect& rect, TPanel::Bevel bevel, const QPalette& palette) {
  // Without a bevel the rectangle keeps its size, so a missing bevel takes no room.
  if (bevel == TPanel::Bevel::None) return;
  const QColor light = palette.color(QPalette::Light);
  const QColor dark = palette.color(QPalette::Dark);
  const QColor topLeft = bevel == TPanel::Bevel::Raised ? light : dark;
  const QColor bottomRight = bevel == TPanel::Bevel::Raised ? dark : light;
  painter.setPen(topLeft);
  painter.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
  painter.drawLine(rect.left(), rect.top(), rect.left(), rect.bottom());
  // Drawn second, so the bottom left and top right corner pixels take this colour.
  painter.setPen(bottomRight);
  painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
  painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
  // Moves the caller's rectangle inside the bevel: 100 by 20 pixels become 98 by 18.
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
  // The outer bevel must come first: it shrinks rect, the inner one is drawn within it, and the
  // caption is centred in what remains.
  DrawBevel(painter, rect, outer_, palette());
  DrawBevel(painter, rect, inner_, palette());
  if (!caption_.empty()) {
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(rect, Qt::AlignCenter, QString::fromStdString(caption_));
  }
}

TLabel::TLabel(QWidget* parent, const std::string& caption)
    : QLabel(QString::fromStdString(caption), parent), color_(ButtonFaceColor()) {
  // Qt fills a child widget's background from its palette only when this is on; without it the
  // colour set below would not show.
  setAutoFillBackground(true);
  SetColor(color_);
}

void TLabel::SetColor(const QColor& color) {
  color_ = color;
  QPalette p = palette();
  p.setColor(QPalette::Window, color);
  setPalette(p);
}

// There is one text more than there are widths, for the last panel: widths of 50 and 80 make three
// panels. texts_ has to stay declared after widths_, since its size is read from the widths
// already moved in.
TStatusBar::TStatusBar(QWidget* parent, std::vector<int> widths)
    : QWidget(parent), widths_(std::move(widths)), texts_(widths_.size() + 1) {}

void TLabel::SetCaption(const std::string& caption) {
  // The font found at the first call is kept, and each caption is fitted from it; otherwise one
  // long caption would leave later short ones narrow. A font of the label's own must therefore be
  // set before the first call.
  if (!designFontKept_) {
    designFont_ = font();
    designFontKept_ = true;
  }
  const QString text = QString::fromStdString(caption);
  setFont(FittingFont(designFont_, text, contentsRect().width() - 2 * margin()));
  setText(text);
}

QFont FittingFont(const QFont& font, const QString& text, int width) {
  const auto fits = [&](const QFont& candidate) {
    return QFontMetrics(candidate).horizontalAdvance(text) <= width;
  };
  if (text.isEmpty() || fits(font)) return font;
  QFont narrow = font;
  // Tries the milder condensing first. When neither fits, narrow stays condensed and the loop
  // below shrinks it further.
  for (const int stretch : {QFont::SemiCondensed, QFont::Condensed}) {
    narrow.setStretch(stretch);
    if (fits(narrow)) return narrow;
  }
  // QFontInfo reports the pixel size really in use, also for a font given in points, where the
  // font's own pixelSize() is -1.
  const int pixels = QFontInfo(font).pixelSize();
  for (int size = pixels - 1; size >= 8; --size) {
    narrow.setPixelSize(size);
    if (fits(narrow)) return narrow;
  }
  // Nothing fitted, so the last font tried is returned and the text may still be wider than the
  // space.
  return narrow;
}

void TStatusBar::SetPanelText(int index, const std::string& text) {
  // at() throws for an index outside the panels, before a repaint is asked for.
  texts_.at(index) = text;
  update();
}

// repaint() paints before it returns, whereas update() waits for the message loop.
void TStatusBar::RepaintNow() { repaint(); }

// Each panel is a lowered box two pixels from the next one; its text sits inside the
// bevel with a little room on both sides.
QRect TStatusBar::PanelTextRect(int index) const {
  // With widths 50 and 80 and a bar 20 high, panel 1 starts at 50 and its box is 78 by 18; inside
  // the bevel and the side room, the text gets 73 by 16 pixels at (53, 3).
  int left = 0;
  for (int i = 0; i < index; ++i) left += widths_[static_cast<size_t>(i)];
  const int w = static_cast<size_t>(index) < widths_.size() ? widths_[static_cast<size_t>(index)]
                                                             : width() - left;
  return QRect(left, 2, w - 2, height() - 2).adjusted(1, 1, -1, -1).adjusted(2, 0, -1, 0);
}

QFont TStatusBar::PanelFont(int index) const {
  return FittingFont(font(), QString::fromStdString(texts_.at(static_cast<size_t>(index))),
                     PanelTextRect(index).width());
}

void TStatusBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Button));
  int left = 0;
  for (size_t i = 0; i < texts_.size(); ++i) {
    // The same sums as in PanelTextRect; both must change together, or texts leave their boxes.
    const int w = i < widths_.size() ? widths_[i] : width() - left;
    QRect box(left, 2, w - 2, height() - 2);
    // In a bar narrower than its fixed panels the last width can fall to zero or below; such a
    // panel is skipped.
    if (box.width() > 2) {
      QRect inner = box;
      DrawBevel(painter, inner, TPanel::Bevel::Lowered, palette());
      painter.setPen(palette().color(QPalette::ButtonText));
      painter.setFont(PanelFont(static_cast<int>(i)));
      painter.drawText(PanelTextRect(static_cast<int>(i)), Qt::AlignVCenter | Qt::AlignLeft,
                       QString::fromStdString(texts_[i]));
    }
    left += w;
  }
}

TMemo::TMemo(QWidget* parent, bool wordWrap, bool readOnly) : QTextEdit(parent) {
  setLineWrapMode(wordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
  setReadOnly(readOnly);
}

std::vector<std::string> TMemo::Lines() const {
  std::vector<std::string> lines;
  // An empty memo gives one empty line, not an empty list.
  const QStringList parts = toPlainText().split(QLatin1Char('\n'));
  for (const QString& part : parts) lines.push_back(part.toStdString());
  return lines;
}

void TMemo::SetLines(const std::vector<std::string>& lines) {
  QStringList parts;
  for (const std::string& line : lines) parts << QString::fromStdString(line);
  // This builds new text blocks, so the line height, which belongs to the blocks, can only be set
  // afterwards.
  setPlainText(parts.join(QLatin1Char('\n')));
  // Lines as close as the platform's memo sets them (13 pixels for its 11-pixel font):
  // the fonts here keep more room above and below, and the texts would no longer fit
  // their boxes.
  SetLineHeight(QFontInfo(font()).pixelSize() + 2);
}

void TMemo::SetLineHeight(int pixels) {
  QTextBlockFormat format;
  format.setLineHeight(pixels, QTextBlockFormat::FixedHeight);
  QTextCursor cursor(document());
  cursor.select(QTextCursor::Document);
  cursor.mergeBlockFormat(format);
}

void TMemo::FitLinesToHeight() {
  document()->setDocumentMargin(1);
  const int lines = document()->blockCount();
  // The last 2 are the document margin set above, one pixel at top and bottom. A box 120 high with
  // a frame of 1 has room for 116: ten lines of 13 need 130, so they are set 11 apart.
  const int room = height() - 2 * frameWidth() - 2;
  const int natural = QFontInfo(font()).pixelSize() + 2;
  if (lines > 0 && lines * natural > room) SetLineHeight(room / lines);
}

QFont FontOrDefault(const char* family, int pixelHeight, bool fixedPitch) {
  const QStringList installed = QFontDatabase::families();
  const auto has = [&](const QString& name) { return installed.contains(name, Qt::CaseInsensitive); };
  QFont font = QApplication::font();
  // An installed family is used as it is, and fixedPitch then has no effect.
  if (const QString name = QString::fromUtf8(family); has(name)) {
    font.setFamily(name);
  } else if (fixedPitch) {
    // Metric-compatible typewriter faces first, then any the system calls fixed.
    font.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    // The first installed face wins; when none is there, the system's fixed font chosen above
    // stays.
    for (const char* face : {"Liberation Mono", "Cousine", "Nimbus Mono PS", "DejaVu Sans Mono",
                             "Noto Mono"}) {
      if (has(QString::fromUtf8(face))) {
        font.setFamily(QString::fromUtf8(face));
        break;
      }
    }
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
  }
  font.setPixelSize(pixelHeight);
  return font;
}
