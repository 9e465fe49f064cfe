// Row access of the resampler to platform bitmaps, without going through the canvas
// pixel by pixel: source rows as blue, green, red bytes, destination rows written from
// three channel planes, both with the same results as the canvas's per-pixel read and
// write.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/graphics.h"
#include "platform/packed_pixels.h"

// Gives source rows as pixels of Stride() bytes, blue, green and red first. 24-bit and
// plain 32-bit rows are handed out as they are stored; other formats are converted
// into a buffer of the caller.
class SourceRowReader {
 public:
  explicit SourceRowReader(const TBitmap& source);

  int Stride() const { return stride_; }  // 3 or 4
  bool Direct() const { return direct_; }
  // Row y from the top. When not Direct(), converts into scratch (Width() * 4 bytes)
  // and returns it.
  const uint8_t* Row(int y, uint8_t* scratch) const;

 private:
  const TBitmap& source_;
  const GdiBitmap* bitmap_;
  int width_;
  int stride_ = 4;
  bool direct_ = false;
};

// Writes destination rows from blue, green and red planes (one byte per pixel each).
class DestinationRowWriter {
 public:
  explicit DestinationRowWriter(TBitmap& destination);

  void Write(int y, const uint8_t* blue, const uint8_t* green, const uint8_t* red);

 private:
  enum class Layout { Bgr24, Bgrx32, Indexed, Other };
  TBitmap& destination_;
  GdiBitmap* bitmap_;
  int width_;
  Layout layout_ = Layout::Other;
  // Indexed formats: the colour table's entries nearest to the colours written.
  std::optional<NearestEntryCache> nearest_;
};
