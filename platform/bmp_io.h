// The platform bitmap's BMP reader and writer (used by TBitmap).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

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

// The rows of a BMP file, one at a time, for a reader that does not hold the whole
// picture: uncompressed rows as they are stored, run-length ones (always bottom-up)
// decoded into the display's 32-bit format as Read decodes them.
class RowReader {
 public:
  // Reads the headers from the stream's position and refuses the file as Read would
  // before its pixels (a truncated file included; run-length data that cannot describe
  // the picture), then stands at the first row.
  static std::unique_ptr<RowReader> Open(TStream& stream);
  ~RowReader();

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Rows come from the top down when true, else from the bottom up.
  bool TopDown() const { return topDown_; }
  // A bitmap of `rows` rows of the picture's width, in the format Read gives it: depth,
  // colour table, masks and resolution; its pixels undefined.
  std::unique_ptr<GdiBitmap> NewBand(int rows) const;
  // The next row of the file, its stored bytes (padding included) into row, a row of a
  // band. Run-length data that breaks the rules refuses the file as Read refuses it.
  void ReadRow(uint8_t* row);
  // After the last row: the rest of the run-length data checked as Read checks it.
  void Finish();

 private:
  struct RunLength;  // the run-length data and where its decoding stands

  explicit RowReader(TStream& stream);
  TStream& stream_;
  int width_ = 0, height_ = 0, bitCount_ = 0;
  bool topDown_ = false, anyMask_ = false, isDib_ = false;
  std::unique_ptr<RunLength> runs_;
  std::vector<RGBQUAD> colors_;
  uint32_t masks_[3] = {0, 0, 0};
  int32_t xPelsPerMeter_ = 0, yPelsPerMeter_ = 0;
  int64_t rowBytes_ = 0;
};

// Writes the bitmap as a BMP file: 14-byte file header, 40-byte info header, the masks
// for bit-field bitmaps, the colour table (2^bits entries for 1/4/8 bits, colours used
// set to that number; a deeper bitmap's own table if it has one), then the rows
// bottom-up. A device bitmap is written as 32 bits.
void Write(const GdiBitmap& bitmap, TStream& stream);

}  // namespace bmp
