/*
 * Lookups between an image format, its bit depth and its padded row size, kept as plain functions
 * without state.
 */
#include "imaging/image_formats.h"

#include "platform/sysutils.h"

int BitsPerPixelOf(ImageFormat format) {
  switch (format) {
    case ImageFormat::imfBilevel: return 1;
    case ImageFormat::imfGray4: return 4;
    case ImageFormat::imfGray8: return 8;
    case ImageFormat::imfPalette4: return 4;
    case ImageFormat::imfPalette8: return 8;
    case ImageFormat::imfRgb24: return 24;
  }
  throw EVazodereError("Internal error: Invalid image format");
}

std::string ImageFormatDescription(ImageFormat format) {
  switch (format) {
    case ImageFormat::imfBilevel: return "Black and white";
    case ImageFormat::imfGray4: return "16 shades of gray";
    case ImageFormat::imfGray8: return "256 shades of gray";
    case ImageFormat::imfPalette4: return "16 color";
    case ImageFormat::imfPalette8: return "256 color";
    case ImageFormat::imfRgb24: return "True color";
  }
  return "";
}

// Adding 31 before the division rounds up to whole 32-bit words: 3 pixels of 24 bits are 72 bits,
// (72 + 31) / 32 = 3 words, so 12 bytes.
int64_t RowSizeOf(int64_t width, int bits) { return ((width * bits + 31) / 32) * 4; }

// Not a full inverse of BitsPerPixelOf: imfGray8 gives 8 there, and 8 comes back here as
// imfPalette8.
ImageFormat ImageFormatOfBitCount(int bits) {
  switch (bits) {
    case 1: return ImageFormat::imfBilevel;
    case 4: return ImageFormat::imfPalette4;
    case 8: return ImageFormat::imfPalette8;
    case 24: return ImageFormat::imfRgb24;
    default: throw EVazodereError("Unsupported bit count");
  }
}
