// The two passes run on one of two engines that give the same bits: the vector engine
// (sixteen output pixels at a time, fused multiply-adds where channel_sum.h proves
// them exact, its checked step elsewhere, the extended-precision step for the rare
// lane that meets a midpoint) and the portable one (the extended-precision step
// everywhere).
//
// Steps of one call:
//  1. Reject an empty source; leave an empty destination alone.
//  2. Scales of both directions; horizontal tap lists.
//  3. Horizontal pass: source rows -> work planes (one byte plane per channel,
//     destination width by source height).
//  4. Vertical tap lists; vertical pass: work planes -> destination rows.
#include "resample/resample.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/sysutils.h"
#include "resample/channel_sum.h"
#include "resample/pixel_rows.h"
#include "resample/resample_engine.h"
#include "resample/tap_lists.h"
#include "resample/vector_passes.h"

namespace {

constexpr int kLanes = vector_passes::kLanes;

// Zero-filled memory for large buffers from the platform's pixel allocator (cheap to
// touch), aligned to 64 bytes, released on every way out.
class PixelBuffer {
 public:
  explicit PixelBuffer(size_t size) : size_(Rounded(size + 64)) {
    memory_ = AllocatePixelMemory(size_);
    if (memory_ == nullptr) throw EOutOfMemory(SOutOfMemory);
    const auto address = reinterpret_cast<uintptr_t>(memory_);
    data_ = memory_ + ((64 - address % 64) % 64);
  }
  ~PixelBuffer() { FreePixelMemory(memory_, size_); }
  PixelBuffer(const PixelBuffer&) = delete;
  PixelBuffer& operator=(const PixelBuffer&) = delete;

  uint8_t* data() { return data_; }

 private:
  // Buffers of a few hundred kilobytes are cheaper to touch as one huge page than as
  // hundreds of small ones.
  static size_t Rounded(size_t size) {
    if (size < (size_t{256} << 10) || size > ~size_t{0} - kHugePageBytes) return size;
    return (size + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
  }

  size_t size_;
  uint8_t* memory_;
  uint8_t* data_;
};

// The tap lists of one pass as flat arrays, with the taps that take the checked step.
struct PassTaps {
  explicit PassTaps(const TapLists& lists) {
    start.reserve(static_cast<size_t>(lists.Count()) + 1);
    start.push_back(0);
    for (int i = 0; i < lists.Count(); ++i) {
      const auto taps = lists[i];
      for (const FilterTap& tap : taps) {
        index.push_back(tap.SourceIndex);
        weight.push_back(tap.Weight);
      }
      checked.resize(index.size());
      anyChecked.push_back(MarkCheckedTaps(taps, checked.data() + start.back()) > 0);
      start.push_back(static_cast<int32_t>(index.size()));
    }
  }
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
  WorkPlanes(int width, int height)
      : stride_((static_cast<size_t>(width) + kLanes - 1) / kLanes * kLanes),
        planeSize_(stride_ * static_cast<size_t>(height)),
        buffer_(3 * planeSize_) {}

  size_t Stride() const { return stride_; }
  int PaddedWidth() const { return static_cast<int>(stride_); }
  uint8_t* Plane(int channel) { return buffer_.data() + channel * planeSize_; }

 private:
  size_t stride_;
  size_t planeSize_;
  PixelBuffer buffer_;
};

// The extended-precision filter of one output channel over a line of bytes `step`
// apart.
uint8_t FilterExtended(const uint8_t* line, size_t step, const int32_t* index,
                       const float* weight, int taps) {
  float sum = 0.0f;
  for (int t = 0; t < taps; ++t) {
    sum = AccumulateExtended(sum, line[static_cast<size_t>(index[t]) * step], weight[t]);
  }
  return ChannelByte(sum);
}

// The same for the three channels of one pixel at once (three independent chains).
void FilterExtendedPixel(const uint8_t* const lines[3], size_t step, const int32_t* index,
                         const float* weight, int taps, uint8_t out[3]) {
  float sum0 = 0.0f, sum1 = 0.0f, sum2 = 0.0f;
  for (int t = 0; t < taps; ++t) {
    const size_t at = static_cast<size_t>(index[t]) * step;
    sum0 = AccumulateExtended(sum0, lines[0][at], weight[t]);
    sum1 = AccumulateExtended(sum1, lines[1][at], weight[t]);
    sum2 = AccumulateExtended(sum2, lines[2][at], weight[t]);
  }
  out[0] = ChannelByte(sum0);
  out[1] = ChannelByte(sum1);
  out[2] = ChannelByte(sum2);
}

void HorizontalPortable(const TBitmap& source, const PassTaps& taps, int width,
                        WorkPlanes& work) {
  const SourceRowReader reader(source);
  const int stride = reader.Stride();
  std::vector<uint8_t> scratch(reader.Direct() ? 0 : static_cast<size_t>(source.Width()) * 4);
  for (int y = 0; y < source.Height(); ++y) {
    const uint8_t* row = reader.Row(y, scratch.data());
    const uint8_t* const lines[3] = {row, row + 1, row + 2};
    for (int x = 0; x < width; ++x) {
      uint8_t pixel[3];
      FilterExtendedPixel(lines, stride, taps.Index(x), taps.Weight(x), taps.Count(x), pixel);
      for (int c = 0; c < 3; ++c) work.Plane(c)[y * work.Stride() + x] = pixel[c];
    }
  }
}

void HorizontalVector(const TBitmap& source, const PassTaps& taps, int width,
                      WorkPlanes& work) {
  const SourceRowReader reader(source);
  const int stride = reader.Stride();
  const int sourceWidth = source.Width();
  const int sourceHeight = source.Height();
  const size_t scratchRow = reader.Direct() ? 0 : static_cast<size_t>(sourceWidth) * 4;
  std::vector<uint8_t> scratch(scratchRow * kLanes);
  const std::vector<uint8_t> zeroRow(static_cast<size_t>(sourceWidth) * stride, 0);
  PixelBuffer block(static_cast<size_t>(sourceWidth) * vector_passes::kBlockColumnFloats *
                    sizeof(float));
  auto* blockFloats = reinterpret_cast<float*>(block.data());
  alignas(32) uint8_t out[3 * kLanes];

  for (int y0 = 0; y0 < sourceHeight; y0 += kLanes) {
    const int rows = std::min(kLanes, sourceHeight - y0);
    const uint8_t* rowPointers[kLanes];
    for (int k = 0; k < kLanes; ++k) {
      rowPointers[k] =
          k < rows ? reader.Row(y0 + k, scratch.data() + k * scratchRow) : zeroRow.data();
    }
    vector_passes::BuildBlock(rowPointers, stride, sourceWidth, blockFloats);
    for (int x = 0; x < width; ++x) {
      uint64_t suspect = vector_passes::FilterBlock(blockFloats, taps.List(x), out);
      for (; suspect != 0; suspect &= suspect - 1) {
        const int lane = std::countr_zero(suspect);
        const int c = lane / kLanes, k = lane % kLanes;
        if (k < rows) {
          out[lane] = FilterExtended(rowPointers[k] + c, stride, taps.Index(x), taps.Weight(x),
                                     taps.Count(x));
        }
      }
      for (int c = 0; c < 3; ++c) {
        uint8_t* plane = work.Plane(c) + static_cast<size_t>(y0) * work.Stride() + x;
        for (int k = 0; k < rows; ++k) plane[k * work.Stride()] = out[c * kLanes + k];
      }
    }
  }
}

void VerticalPass(WorkPlanes& work, const PassTaps& taps, int height, TBitmap& destination,
                  bool vector) {
  DestinationRowWriter writer(destination);
  const int width = destination.Width();
  std::vector<uint8_t> outRows(3 * static_cast<size_t>(work.PaddedWidth()));
  uint8_t* const out[3] = {outRows.data(), outRows.data() + work.PaddedWidth(),
                           outRows.data() + 2 * work.PaddedWidth()};
  const uint8_t* const planes[3] = {work.Plane(0), work.Plane(1), work.Plane(2)};
  for (int y = 0; y < height; ++y) {
    if (vector) {
      for (int x = 0; x < width; x += kLanes) {
        uint64_t suspect = vector_passes::FilterColumns(planes, work.Stride(), x, taps.List(y), out);
        for (; suspect != 0; suspect &= suspect - 1) {
          const int lane = std::countr_zero(suspect);
          const int c = lane / kLanes, k = lane % kLanes;
          if (x + k < width) {
            out[c][x + k] = FilterExtended(planes[c] + x + k, work.Stride(), taps.Index(y),
                                           taps.Weight(y), taps.Count(y));
          }
        }
      }
    } else {
      for (int x = 0; x < width; ++x) {
        const uint8_t* const lines[3] = {planes[0] + x, planes[1] + x, planes[2] + x};
        uint8_t pixel[3];
        FilterExtendedPixel(lines, work.Stride(), taps.Index(y), taps.Weight(y), taps.Count(y),
                            pixel);
        for (int c = 0; c < 3; ++c) out[c][x] = pixel[c];
      }
    }
    writer.Write(y, out[0], out[1], out[2]);
  }
}

}  // namespace

bool VectorEngineAvailable() { return vector_passes::Available(); }

void ResampleFilteredWith(const TBitmap& Source, TBitmap& Destination, FilterKernel Kernel,
                          float Support, ResampleEngine engine) {
  const int destinationWidth = Destination.Width();
  const int destinationHeight = Destination.Height();
  const int sourceWidth = Source.Width();
  const int sourceHeight = Source.Height();
  if (sourceWidth < 1 || sourceHeight < 1 || Source.Empty()) {
    throw Exception(SSourceTooSmall);
  }
  if (destinationWidth < 1 || destinationHeight < 1 || Destination.Empty()) return;
  const bool vector = engine == ResampleEngine::Automatic && VectorEngineAvailable();

  const float xscale = ResampleScale(destinationWidth, sourceWidth);
  const float yscale = ResampleScale(destinationHeight, sourceHeight);

  WorkPlanes work(destinationWidth, sourceHeight);
  {
    const PassTaps horizontal(
        BuildTapLists(xscale, sourceWidth, destinationWidth, Kernel, Support));
    if (vector) {
      HorizontalVector(Source, horizontal, destinationWidth, work);
    } else {
      HorizontalPortable(Source, horizontal, destinationWidth, work);
    }
  }
  const PassTaps vertical(BuildTapLists(yscale, sourceHeight, destinationHeight, Kernel, Support));
  VerticalPass(work, vertical, destinationHeight, Destination, vector);
}

void ResampleFiltered(const TBitmap& Source, TBitmap& Destination, FilterKernel Kernel,
                      float Support) {
  ResampleFilteredWith(Source, Destination, Kernel, Support, ResampleEngine::Automatic);
}
