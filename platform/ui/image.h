// TImage: a picture box. It holds a platform picture container (TPicture) and shows
// its picture either at the picture's own size, centred in the box (a larger picture
// shows its middle part) or placed at the top left, or, with Stretch, scaled to fill
// the whole box in both directions without keeping the proportions.
//
// The box draws through the picture's own Draw into a 32-bit bitmap of the box's size,
// so whatever kind of graphic the container holds is shown as the platform draws it.
#pragma once

#include <QImage>
#include <QWidget>

#include "platform/graphics.h"

class TImage : public QWidget {
 public:
  explicit TImage(QWidget* parent);
  ~TImage() override;

  TPicture& Picture() { return picture_; }
  const TPicture& Picture() const { return picture_; }

  bool Stretch() const { return stretch_; }
  void SetStretch(bool stretch);
  bool Center() const { return center_; }
  void SetCenter(bool center);

  // Draws the picture anew: after its pixels were changed without the container
  // hearing of it (rows written directly).
  void Repaint();

  // Where the picture lands in the box, in box coordinates (may reach outside it).
  QRect PictureRect() const;
  // The box as it shows now, the parts the picture does not cover transparent.
  QImage Rendered();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Invalidate();
  void Render();
  // A picture with alpha shows over light and dark squares where it is see-through.
  void ShowOverChecks(const TBitmap& bitmap, const QRect& target, const QRect& shown);

  TPicture picture_;
  bool stretch_ = false;
  bool center_ = false;
  bool cacheValid_ = false;
  QImage cache_;
};
