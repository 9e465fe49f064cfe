/*
 * Converts a picture by building dest anew and then filling its pixels, either by error diffusion
 * or by a halftone blit. ChoosePalette runs before NewImage because the new image is created with
 * the palette it returns, and the pixels are mapped only after that. TargetPalette is the state
 * shared between the steps.
 */
#include "colour/image_format_transform.h"

#include "palettes/default_palettes.h"
#include "colour/dither.h"
#include "colour/quantizer.h"
#include "imaging/dib_graphic.h"
#include "platform/gdi.h"

void TImageFormatTransform::Apply(TDibGraphic& image) {
  if (image.Format() == TargetFormat) return;
  TImageTransform::Apply(image);
}

void TImageFormatTransform::ApplyOnDest(const TDibGraphic& source, TDibGraphic& dest) {
  if (&source == &dest) {  // dest is rebuilt before source is read: work from a copy
    TDibGraphic copy;
    copy.Assign(&source);
    // The copy is a separate object, so this goes one level deep.
    ApplyOnDest(copy, dest);
    return;
  }

  LastPercent = 255;
  ReportProgress(0, 0, 100);

  const PaletteRecord* palette = ChoosePalette(source);
  dest.NewImage(source.Width(), source.Height(), TargetFormat, palette,
                static_cast<uint16_t>(source.XDpi()), static_cast<uint16_t>(source.YDpi()));

  if (Dither && TargetFormat != ImageFormat::imfRgb24) {
    const int lastRow = source.Height() - 1;
    DitherImage(source, dest, [&](int y) {
      // With 101 rows, row 0 reports 50, row 50 reports 75 and row 100 reports 100.
      if (Quantize)
        ReportProgress(y + (lastRow - y) / 2, 0, lastRow);
      else
        ReportProgress(y, 0, lastRow);
    });
  } else {
    BlitInto(source, dest);
  }

  ReportProgress(100, 0, 100);
}

const PaletteRecord* TImageFormatTransform::ChoosePalette(const TDibGraphic& source) {
  int wanted;
  switch (TargetFormat) {
    case ImageFormat::imfPalette4: wanted = 16; break;
    case ImageFormat::imfPalette8: wanted = 256; break;
    default: return nullptr;  // NewImage takes the format's default palette
  }
  if (Quantize) {
    // For 16 colours the last pick has q = 93, shown as 46 of 100, so the bar never falls back
    // when dithering starts at 50.
    QuantizeColors(source, TargetPalette, static_cast<uint16_t>(wanted), [&](uint8_t q) {
      if (Dither)
        ReportProgress(q, 0, 200);  // the selection fills the first half of the bar
      else
        ReportProgress(q, 0, 99);
    });
  } else if (TargetPalette.palNumEntries == 0) {
    TargetPalette = DefaultPalette(TargetFormat);
  }
  return &TargetPalette;
}

void TImageFormatTransform::BlitInto(const TDibGraphic& source, TDibGraphic& dest) {
  const int width = source.Width(), height = source.Height();
  SetStretchBltMode(dest.DC(), HALFTONE);
  // Setting HALFTONE requires the brush origin to be set again, or the halftone brushes may be
  // misaligned.
  SetBrushOrgEx(dest.DC(), 0, 0, nullptr);
  // Both rectangles have the same size, so the stretch call only converts colours and scales
  // nothing.
  StretchDIBits(dest.DC(), 0, 0, width, height, 0, 0, width, height, source.Bits(),
                &source.InfoHeader(), DIB_RGB_COLORS, SRCCOPY);
}
