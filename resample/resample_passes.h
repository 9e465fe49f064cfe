// The two passes of the opaque resampler (resample.h) as parts that the whole-picture
// resize and the resize of a picture read in bands (row_resize.h) share, so that both
// make the same sums in the same order: the horizontal pass a band of source rows at a
// time into the work planes, the vertical pass a destination row at a time from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics.h"
#include "resample/pixel_rows.h"
#include "resample/tap_lists.h"
#include "resample/vector_passes.h"

namespace resample_passes {

inline constexpr int kLanes = vector_passes::kLanes;

// Zero-filled memory for large buffers from the platform's pixel allocator (cheap to
// touch), aligned to 64 bytes, released on every way out.
class PixelBuffer {
 public:
  explicit PixelBuffer(size_t size);
  ~PixelBuffer();
  PixelBuffer(const PixelBuffer&) = delete;
  PixelBuffer& operator=(const PixelBuffer&) = delete;

  uint8_t* data() { return data_; }

 private:
  size_t size_;
  uint8_t* memory_;
  uint8_t* data_;
};

// The tap lists of one pass as flat arrays, with the taps that take the checked step.
struct PassTaps {
  explicit PassTaps(const TapLists& lists);
  int Count(int list) const { return start[list + 1] - start[list]; }
  const int32_t* Index(int list) const { return index.data() + start[list]; }
  const float* Weight(int list) const { return weight.data() + start[list]; }
  vector_passes::ListTaps List(int list) const {
    return {Index(list), Weight(list), checked.data() + start[list], Count(list),
            anyChecked[list] != 0};
  }

  std::vector<int32_t> start, index;
  std::vector<float> weight;
  std::vector<uint8_t> checked, anyChecked;
};

// The work image: three byte planes (blue, green, red) of `height` rows of `stride`
// bytes, the destination width rounded up to whole vector lanes.
class WorkPlanes {
 public:
  WorkPlanes(int width, int height);

  size_t Stride() const { return stride_; }
  int PaddedWidth() const { return static_cast<int>(stride_); }
  uint8_t* Plane(int channel) { return buffer_.data() + channel * planeSize_; }

 private:
  size_t stride_;
  size_t planeSize_;
  PixelBuffer buffer_;
};

// The buffers of one thread running the horizontal pass over rows of sourceWidth
// pixels.
class HorizontalScratch {
 public:
  HorizontalScratch(int sourceWidth, bool vector);

 private:
  friend void HorizontalRows(const SourceRowReader&, int, int, int, const PassTaps&, int,
                             WorkPlanes&, bool, HorizontalScratch&);
  int sourceWidth_;
  std::vector<uint8_t> converted_;  // rows of a format the reader converts
  std::vector<uint8_t> zeroRow_;    // the lanes past a short band
  PixelBuffer block_;               // the vector engine's block of floats
};

// Source rows readerRow .. readerRow + rows - 1 of reader (at most kLanes on the vector
// engine) filtered with taps into work rows workRow .. workRow + rows - 1, `width`
// destination pixels each.
void HorizontalRows(const SourceRowReader& reader, int readerRow, int rows, int workRow,
                    const PassTaps& taps, int width, WorkPlanes& work, bool vector,
                    HorizontalScratch& scratch);

// Destination rows first .. first + count - 1 from the work planes.
void VerticalRows(WorkPlanes& work, const PassTaps& taps, int first, int count,
                  TBitmap& destination, bool vector);

}  // namespace resample_passes
