// TImageFormatTransform: converts a raster image to any of the six image formats.
//
// For the palette formats it can choose the palette with the colour quantizer
// (quantizer.h); it spreads the rounding error of every pixel with Floyd-Steinberg
// error diffusion (dither.h). The caller sets the properties between construction and
// Apply; TargetPalette keeps its contents from one conversion to the next.
//
// Palette of the result:
//   imfPalette4 / imfPalette8, Quantize on:  QuantizeColors into TargetPalette with 16 /
//       256 wanted colours, then TargetPalette.
//   imfPalette4 / imfPalette8, Quantize off: TargetPalette; when its count is 0 the
//       format's DefaultPalette is first copied into it. A caller's own TargetPalette
//       must hold no more entries than the format (16 / 256).
//   imfBilevel, gray formats, imfRgb24:      the format's default (none for imfRgb24).
// Pixels: the dithering pass when Dither is on and the target is not imfRgb24;
// otherwise the platform's halftone DIB blit into the result's device context.
//
// Progress (when OnProgress is set): 0 first and 100 last. The palette selection fills
// the first half of the bar when Dither is on (0..99 otherwise), the dithering rows the
// second half when Quantize is on (the whole bar otherwise).
#pragma once

#include "palettes/image_format.h"
#include "colour/image_transform.h"
#include "palettes/palette_record.h"

class TImageFormatTransform : public TImageTransform {
 public:
  TImageFormatTransform() = default;

  // Returns at once, with no progress and TargetPalette unchanged, when image already
  // has TargetFormat; otherwise converts in place (TImageTransform::Apply).
  void Apply(TDibGraphic& image) override;
  // Makes dest a TargetFormat image of source's size and resolution (whatever dest held
  // before is discarded).
  void ApplyOnDest(const TDibGraphic& source, TDibGraphic& dest) override;

  ImageFormat TargetFormat = ImageFormat::imfRgb24;
  PaletteRecord TargetPalette{};  // all zero: count 0
  bool Quantize = true;
  bool Dither = true;

 private:
  // The palette for a TargetFormat image, or null for the format's default.
  const PaletteRecord* ChoosePalette(const TDibGraphic& source);
  void BlitInto(const TDibGraphic& source, TDibGraphic& dest);
};
