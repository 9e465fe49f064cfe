// JPEG files, decoded with libjpeg-turbo straight to B, G, R, A in a 32-bit bitmap.
#pragma once

#include <cstdint>
#include <span>

#include "picture_formats/decoded_picture.h"
#include "platform/graphics.h"

// The scale-down the decoder takes for a picture of width x height that will be
// resized to hintWidth x hintHeight: the largest of 8, 4 and 2 that keeps both decoded
// sides (rounded up, as the library rounds) at least twice the hint's; 1 (full size)
// when none does or either hint side is 0.
int JpegScaleDenominator(int width, int height, int hintWidth, int hintHeight);

// Colour, greyscale and CMYK/YCCK files (converted), baseline or progressive; the
// picture is opaque (afIgnored) and turned upright by its Exif orientation. With a
// hint (for the upright picture) it comes out scaled down as JpegScaleDenominator
// says; uprightSize, when given, receives the whole picture's upright size. A damaged
// or truncated file raises EInvalidGraphic "JPEG image is not valid: <reason>"; bitmap
// is then left in no particular state.
void DecodeJpeg(std::span<const uint8_t> bytes, TBitmap& bitmap, int hintWidth = 0,
                int hintHeight = 0, PictureSize* uprightSize = nullptr);
