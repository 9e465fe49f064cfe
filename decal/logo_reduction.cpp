#include "decal/logo_reduction.h"

#include "colour/best_palette.h"
#include "colour/dither.h"
#include "colour/image_format_transform.h"
#include "colour/quantizer.h"
#include "imaging/dib_graphic.h"
#include "platform/graphics.h"

namespace {

// The pure blue of the marker, in the platform's colour encoding.
constexpr TColor kMarkerBlue = RGBColor(0, 0, 255);

// 255 colours chosen from the opaque pixels only, then the whole picture dithered onto
// them (the see-through pixels, filled with their neighbours' colours, take part in the
// dithering but are replaced afterwards).
void ReduceOpaquePixels(TDibGraphic& picture, const SeeThroughMask& mask) {
  const int opaque = mask.width * mask.height - mask.Count();
  PaletteRecord palette{};
  if (opaque > 0) {
    TDibGraphic strip;
    strip.NewImage(opaque, 1, ImageFormat::imfRgb24, nullptr, 0, 0);
    int x = 0;
    for (int y = 0; y < picture.Height(); ++y)
      for (int px = 0; px < picture.Width(); ++px)
        if (!mask.At(px, y)) strip.SetPixel(x++, 0, picture.GetPixel(px, y));
    QuantizeColors(strip, palette, kMaxPaletteEntries, {});
  }
  palette.palVersion = kPaletteVersion;
  palette.palNumEntries = kSeeThroughIndex;  // entry 255 stays out of the dithering
  TImageFormatTransform transform;
  transform.TargetFormat = ImageFormat::imfPalette8;
  transform.Quantize = false;
  transform.Dither = true;
  transform.TargetPalette = palette;
  transform.Apply(picture);
}

}  // namespace

std::exception_ptr ReduceToPalette(TDibGraphic& picture, LogoColours colours,
                                   const SeeThroughMask& mask) {
  try {
    if (colours == LogoColours::Best) {
      if (picture.Format() != ImageFormat::imfPalette8) ReduceToBestPalette(picture, 256, true);
    } else if (!mask.Empty() && colours == LogoColours::Reduced) {
      ReduceOpaquePixels(picture, mask);
    } else {
      TImageFormatTransform transform;
      transform.TargetFormat = ImageFormat::imfPalette8;
      transform.Dither = true;
      transform.Quantize = true;
      transform.Apply(picture);
    }
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

int KeepMaskedColours(IndexedLogo& logo, const SeeThroughMask& mask) {
  PaletteRecord& palette = logo.palette;
  const int count = PaletteEntryCount(palette);
  for (int e = count; e < kMaxPaletteEntries; ++e) palette.palPalEntry[e] = PALETTEENTRY{0, 0, 0, 0};
  palette.palVersion = kPaletteVersion;
  palette.palNumEntries = kMaxPaletteEntries;
  for (int e = 0; e < kSeeThroughIndex; ++e) {
    PALETTEENTRY& c = palette.palPalEntry[e];
    if (c.peRed == 0 && c.peGreen == 0 && c.peBlue == 255) c.peBlue = 254;
  }
  palette.palPalEntry[kSeeThroughIndex] = PALETTEENTRY{0, 0, 255, 0};

  int turned = 0;
  for (int y = 0; y < logo.height; ++y) {
    for (int x = 0; x < logo.width; ++x) {
      uint8_t& index = logo.indices[static_cast<size_t>(y) * logo.width + x];
      const bool marker = x == kMarkerX && y == kMarkerY;
      if (marker || mask.At(x, y)) {
        index = kSeeThroughIndex;
        if (!marker) ++turned;
      } else if (index == kSeeThroughIndex) {
        // The reductions above leave entry 255 unused; should one ever use it, its
        // pixels take the entry before it rather than vanish.
        index = static_cast<uint8_t>(kSeeThroughIndex - 1);
      }
    }
  }
  return turned;
}

void MakeClassicLogo(TBitmap& bitmap, const SeeThroughMask& mask) {
  bitmap.SetPixelFormat(TPixelFormat::pf24bit);
  TCanvas& canvas = bitmap.Canvas();
  canvas.SetPixel(kMarkerX, kMarkerY, kMarkerBlue);
  if (!mask.Empty())
    for (int y = 0; y < mask.height && y < bitmap.Height(); ++y)
      for (int x = 0; x < mask.width && x < bitmap.Width(); ++x)
        if (mask.At(x, y)) canvas.SetPixel(x, y, kMarkerBlue);
  bitmap.SetPixelFormat(TPixelFormat::pf8bit);
}
