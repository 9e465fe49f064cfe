// Small controls of the platform's look: the panel with its two bevels and a centred
// caption, the label with a background colour, the status bar with fixed panels, and
// the multi-line text of the information windows.
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QTextEdit>
#include <QWidget>
#include <string>
#include <vector>

// The system's button-face colour (the colour of panels and of a plain label).
QColor ButtonFaceColor();

// A panel: a raised or lowered outer bevel, an optional inner bevel, and a caption drawn
// in the middle.
class TPanel : public QWidget {
 public:
  enum class Bevel { None, Raised, Lowered };

  explicit TPanel(QWidget* parent);

  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  void SetBevels(Bevel inner, Bevel outer);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::string caption_;
  Bevel inner_ = Bevel::None;
  Bevel outer_ = Bevel::Raised;
};

// A label whose background colour the program sets (the pixel-total label).
class TLabel : public QLabel {
 public:
  explicit TLabel(QWidget* parent, const std::string& caption = {});

  std::string Caption() const { return text().toStdString(); }
  // Sets the caption in a font that fits it into the label (see FittingFont).
  void SetCaption(const std::string& caption);
  QColor Color() const { return color_; }
  void SetColor(const QColor& color);

 private:
  QColor color_;
  QFont designFont_;
  bool designFontKept_ = false;
};

// A status bar of fixed-width panels, the last taking the rest of the bar; no size grip.
class TStatusBar : public QWidget {
 public:
  // widths: the width of every panel but the last.
  TStatusBar(QWidget* parent, std::vector<int> widths);

  int PanelCount() const { return static_cast<int>(texts_.size()); }
  std::string PanelText(int index) const { return texts_.at(index); }
  void SetPanelText(int index, const std::string& text);
  // The font a panel's text is painted in: the bar's own, or a narrower one where the
  // text would not fit its panel.
  QFont PanelFont(int index) const;
  // Paints the bar at once, also while a long command holds the message loop.
  void RepaintNow();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect PanelTextRect(int index) const;

  std::vector<int> widths_;
  std::vector<std::string> texts_;
};

// A multi-line text control (a memo) holding lines as they are given, with or without
// word wrap; read-only when the user may only look.
class TMemo : public QTextEdit {
 public:
  TMemo(QWidget* parent, bool wordWrap, bool readOnly);

  // The lines, each without its line break.
  std::vector<std::string> Lines() const;
  // Sets the lines, set as closely as the platform's memo sets them (the font's pixel
  // height plus 2); set the font first.
  void SetLines(const std::vector<std::string>& lines);
  // Sets the lines closer where they would not all show in the box: a box the platform
  // sized for its own font shows every line here too.
  void FitLinesToHeight();

 private:
  void SetLineHeight(int pixels);
};

// The font to show text in a width of pixels: font itself where the text fits, else
// the same face condensed, else smaller, down to 8 pixels. The windows are laid out for
// the platform's font, whose figures are narrower than most faces here.
QFont FittingFont(const QFont& font, const QString& text, int width);

// A font of the named family at a height in pixels; when the system lacks that family,
// the application's default family at that height. fixedPitch asks for a typewriter
// face as the fallback.
QFont FontOrDefault(const char* family, int pixelHeight, bool fixedPitch = false);
