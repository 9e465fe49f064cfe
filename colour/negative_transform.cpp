/*
 * Inverts either the palette or the stored pixel bytes, depending on the format. The base class's
 * direction is reversed here: Apply does the work in place, and ApplyOnDest copies and then calls
 * it. Both must stay overridden, because the base Apply would call ApplyOnDest again without end.
 */
#include "colour/negative_transform.h"

#include <cstring>
#include <vector>

#include "imaging/dib_graphic.h"

void TNegativeTransform::ApplyOnDest(const TDibGraphic& source, TDibGraphic& dest) {
  if (&source != &dest) dest.Assign(&source);
  Apply(dest);
}

void TNegativeTransform::Apply(TDibGraphic& image) {
  LastPercent = 255;
  ReportProgress(0, 0, 100);

  const ImageFormat format = image.Format();
  // Indices in these formats only point at colours, so complementing them would pick unrelated
  // entries; the colours themselves are inverted instead.
  if (format == ImageFormat::imfPalette4 || format == ImageFormat::imfPalette8) {
    InvertPalette(image);
  } else if (!image.Empty()) {
    const int width = image.Width(), height = image.Height();
    const int rowSize = image.RowSize();
    for (int y = 0; y < height; ++y) {
      ReportProgress(y, 0, height - 1);
      uint8_t* row = image.ScanLine(y);
      switch (format) {
        case ImageFormat::imfBilevel:
          for (int i = 0; i < rowSize; ++i) row[i] = static_cast<uint8_t>(~row[i]);
          break;
        case ImageFormat::imfGray4:  // 15 - v in both halves is the same as complementing
          // For example 0x3A becomes 0xC5: the halves 3 and 10 turn into 12 and 5.
          for (int i = 0; i < rowSize; ++i) row[i] = static_cast<uint8_t>(~row[i]);
          break;
        case ImageFormat::imfGray8:
          for (int i = 0; i < rowSize; ++i) row[i] = static_cast<uint8_t>(255 - row[i]);
          break;
        default:  // imfRgb24: the pixels' channels, not the row padding
          // A row 5 pixels wide has 15 channel bytes, so byte 15 of a 16-byte row stays as it was.
          for (int i = 0; i < 3 * width; ++i) row[i] = static_cast<uint8_t>(255 - row[i]);
          break;
      }
    }
  }

  ReportProgress(100, 0, 100);
}

void TNegativeTransform::InvertPalette(TDibGraphic& image) {
  if (image.Empty()) return;
  const size_t size = static_cast<size_t>(image.Height()) * static_cast<size_t>(image.RowSize());
  // NewImage below rebuilds the picture, so the pixels are saved first and copied back afterwards.
  // Width, height and format are unchanged, so the same byte count fits the new rows.
  const std::vector<uint8_t> pixels(image.Bits(), image.Bits() + size);

  // This refers to the image's own palette, so every read of it comes before NewImage replaces
  // that palette.
  const PaletteRecord& old = image.Palette();
  PaletteRecord inverted{};
  inverted.palVersion = old.palVersion;
  inverted.palNumEntries = old.palNumEntries;
  for (int i = 0; i < PaletteEntryCount(old); ++i) {
    const PALETTEENTRY& e = old.palPalEntry[i];
    inverted.palPalEntry[i] = PALETTEENTRY{static_cast<uint8_t>(255 - e.peRed),
                                           static_cast<uint8_t>(255 - e.peGreen),
                                           static_cast<uint8_t>(255 - e.peBlue), 0};
  }
  image.NewImage(image.Width(), image.Height(), image.Format(), &inverted,
                 static_cast<uint16_t>(image.XDpi()), static_cast<uint16_t>(image.YDpi()));
  std::memcpy(image.Bits(), pixels.data(), size);
}
