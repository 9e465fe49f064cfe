// TNegativeTransform: inverts a raster image.
//
// By format: imfBilevel complements every byte of every stored row (padding
// included); imfGray4 turns each 4-bit half v of every stored byte into 15 - v;
// imfGray8 turns every stored byte v into 255 - v; the palette formats keep their
// pixels and get the palette inverted (each channel v becomes 255 - v, flags 0);
// imfRgb24 turns each channel v of every pixel into 255 - v. Applied twice it restores
// the pixels and palette it started from.
//
// Progress: 0 first, then row y as position y of 0..Height - 1 before it is done
// (not for the palette formats), 100 last.
#pragma once

#include "colour/image_transform.h"

class TNegativeTransform : public TImageTransform {
 public:
  void Apply(TDibGraphic& image) override;
  // dest becomes a copy of source (Assign), then is inverted in place.
  void ApplyOnDest(const TDibGraphic& source, TDibGraphic& dest) override;

 private:
  void InvertPalette(TDibGraphic& image);
};
