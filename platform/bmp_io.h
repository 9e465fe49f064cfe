// The platform bitmap's BMP reader and writer (used by TBitmap).
#pragma once

#include <memory>

#include "platform/gdi.h"
#include "platform/streams.h"

namespace bmp {

// Reads a BMP file from the stream's position: "BM", one plane, a 12-byte core header or
// an info header of 40 bytes or more, 1/4/8/16/24/32 bits, BI_RGB, BI_BITFIELDS (16 and
// 32 bits), BI_RLE8 (8 bits) or BI_RLE4 (4 bits), bottom-up, or top-down when not RLE.
// Uncompressed data becomes a DIB section of the file's depth with its colour table and
// masks; RLE data a device bitmap in the display's 32-bit format, pixels that the runs
// leave out taking colour-table entry 0. Every field is checked before use: anything
// else, a truncated file, a run-length picture larger than its stream can describe
// (bmp_limits.h), a colour table past the end of the file, runs past a row or
// the picture, or pixel memory above what a bitmap may hold raises EInvalidGraphic
// "Bitmap image is not valid".
std::unique_ptr<GdiBitmap> Read(TStream& stream);

// Writes the bitmap as a BMP file: 14-byte file header, 40-byte info header, the masks
// for bit-field bitmaps, the colour table (2^bits entries for 1/4/8 bits, colours used
// set to that number; a deeper bitmap's own table if it has one), then the rows
// bottom-up. A device bitmap is written as 32 bits.
void Write(const GdiBitmap& bitmap, TStream& stream);

}  // namespace bmp
