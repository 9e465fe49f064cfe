// Facts about the image formats: bits per pixel, description, row size.
#pragma once

#include <cstdint>
#include <string>

#include "palettes/image_format.h"

// 1, 4, 8, 4, 8, 24 for the six formats; EVazodereError "Internal error: Invalid image
// format" for any other value.
int BitsPerPixelOf(ImageFormat format);

// "Black and white", "16 shades of gray", ...; empty for a value outside the six.
std::string ImageFormatDescription(ImageFormat format);

// Bytes of one pixel row, padded to a multiple of 4: ((width * bits + 31) / 32) * 4.
// 64-bit so that large sizes do not wrap.
int64_t RowSizeOf(int64_t width, int bits);

// 1: imfBilevel, 4: imfPalette4, 8: imfPalette8, 24: imfRgb24; EVazodereError
// "Unsupported bit count" otherwise. A device bitmap never yields a gray format.
ImageFormat ImageFormatOfBitCount(int bits);
