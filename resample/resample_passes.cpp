/*
 * Filters pixels in two passes that meet in the work planes. HorizontalRows writes source rows,
 * resized across, into three byte planes; VerticalRows then reads down the columns of those planes
 * and hands each finished row to a DestinationRowWriter, so the work rows under a destination
 * row's taps must be filled first. Both passes take their taps from a PassTaps, built once per
 * direction. The vector calls return a mask of suspect lanes, and those lanes that lie inside the
 * picture are computed again by FilterExtended, while the portable path filters every pixel with
 * the extended step.
 */
#include "resample/resample_passes.h"

#include <algorithm>
#include <bit>

#include "platform/pixel_memory.h"
#include "platform/sysutils.h"
#include "resample/channel_sum.h"

namespace resample_passes {
namespace {

// Buffers of a few hundred kilobytes are cheaper to touch as one huge page than as
// hundreds of small ones.
size_t Rounded(size_t size) {
  // The second test keeps the addition below from wrapping round for a size near the top of
  // size_t.
  if (size < (size_t{256} << 10) || size > ~size_t{0} - kHugePageBytes) return size;
  // An exact multiple of the huge page stays as it is; one byte more takes a further page.
  return (size + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
}

// The extended-precision filter of one output channel over a line of bytes `step`
// apart.
uint8_t FilterExtended(const uint8_t* line, size_t step, const int32_t* index,
                       const float* weight, int taps) {
  // The sum runs in list order and is rounded as it goes, so taking the taps in another order
  // could change the byte.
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

void HorizontalPortable(const SourceRowReader& reader, int readerRow, int rows, int workRow,
                        const PassTaps& taps, int width, WorkPlanes& work,
                        uint8_t* converted) {
  const int stride = reader.Stride();
  for (int k = 0; k < rows; ++k) {
    // One converted row is enough here, because each row is filtered to its full width before the
    // next is fetched.
    const uint8_t* row = reader.Row(readerRow + k, converted);
    const uint8_t* const lines[3] = {row, row + 1, row + 2};
    const size_t y = static_cast<size_t>(workRow + k);
    for (int x = 0; x < width; ++x) {
      uint8_t pixel[3];
      FilterExtendedPixel(lines, stride, taps.Index(x), taps.Weight(x), taps.Count(x), pixel);
      for (int c = 0; c < 3; ++c) work.Plane(c)[y * work.Stride() + x] = pixel[c];
    }
  }
}

// One block of at most kLanes rows: the lanes past `rows` filter a row of zeros.
void HorizontalBlock(const SourceRowReader& reader, int readerRow, int rows, int workRow,
                     const PassTaps& taps, int width, WorkPlanes& work, int sourceWidth,
                     uint8_t* converted, const uint8_t* zeroRow, float* blockFloats) {
  const int stride = reader.Stride();
  // Unless the reader is Direct, each lane gets its own slot of sourceWidth * 4 bytes: all the row
  // pointers are used together by BuildBlock and read again for suspect lanes.
  const size_t convertedRow = reader.Direct() ? 0 : static_cast<size_t>(sourceWidth) * 4;
  alignas(32) uint8_t out[3 * kLanes];
  const uint8_t* rowPointers[kLanes];
  for (int k = 0; k < kLanes; ++k) {
    rowPointers[k] =
        k < rows ? reader.Row(readerRow + k, converted + k * convertedRow) : zeroRow;
  }
  vector_passes::BuildBlock(rowPointers, stride, sourceWidth, blockFloats);
  for (int x = 0; x < width; ++x) {
    uint64_t suspect = vector_passes::FilterBlock(blockFloats, taps.List(x), out);
    // Each turn clears the lowest set bit. Lanes are numbered channel first: with 16 lanes, bit 35
    // is channel 2, row 3.
    for (; suspect != 0; suspect &= suspect - 1) {
      const int lane = std::countr_zero(suspect);
      const int c = lane / kLanes, k = lane % kLanes;
      if (k < rows) {
        out[lane] = FilterExtended(rowPointers[k] + c, stride, taps.Index(x), taps.Weight(x),
                                   taps.Count(x));
      }
    }
    // Only `rows` rows are stored, so a short last band does not write past the end of the planes.
    for (int c = 0; c < 3; ++c) {
      uint8_t* plane = work.Plane(c) + static_cast<size_t>(workRow) * work.Stride() + x;
      for (int k = 0; k < rows; ++k) plane[k * work.Stride()] = out[c * kLanes + k];
    }
  }
}

}  // namespace

// The 64 extra bytes leave room to move the start up to a 64-byte boundary, which takes at most
// 63.
PixelBuffer::PixelBuffer(size_t size) : size_(Rounded(size + 64)) {
  memory_ = AllocatePixelMemory(size_);
  if (memory_ == nullptr) throw EOutOfMemory(SOutOfMemory);
  const auto address = reinterpret_cast<uintptr_t>(memory_);
  // An address 16 past a boundary moves on by 48; the outer remainder turns 64 into 0 for one
  // already aligned.
  data_ = memory_ + ((64 - address % 64) % 64);
}

// Frees the address and the rounded size that were allocated, not data_, which may lie further on.
PixelBuffer::~PixelBuffer() { FreePixelMemory(memory_, size_); }

// start holds one entry more than there are lists, so list i runs from start[i] to start[i + 1]:
// lists of 2 and 3 taps give 0, 2, 5.
PassTaps::PassTaps(const TapLists& lists) {
  start.reserve(static_cast<size_t>(lists.Count()) + 1);
  start.push_back(0);
  for (int i = 0; i < lists.Count(); ++i) {
    const auto taps = lists[i];
    for (const FilterTap& tap : taps) {
      index.push_back(tap.SourceIndex);
      weight.push_back(tap.Weight);
    }
    // The marks must have their room before MarkCheckedTaps writes them, and start.back() is still
    // this list's beginning because its end is pushed last.
    checked.resize(index.size());
    anyChecked.push_back(MarkCheckedTaps(taps, checked.data() + start.back()) > 0);
    start.push_back(static_cast<int32_t>(index.size()));
  }
}

// With 16 lanes a width of 20 gives a stride of 32. Each member is computed from the one before,
// so their order of declaration in the class matters.
WorkPlanes::WorkPlanes(int width, int height)
    : stride_((static_cast<size_t>(width) + kLanes - 1) / kLanes * kLanes),
      planeSize_(stride_ * static_cast<size_t>(height)),
      buffer_(3 * planeSize_) {}

// The portable engine needs one converted row and no zero row or block. A scratch built for it
// must therefore not be used with the vector engine.
HorizontalScratch::HorizontalScratch(int sourceWidth, bool vector)
    : sourceWidth_(sourceWidth),
      converted_(static_cast<size_t>(sourceWidth) * 4 * (vector ? kLanes : 1)),
      zeroRow_(vector ? static_cast<size_t>(sourceWidth) * 4 : 0, 0),
      block_(vector ? static_cast<size_t>(sourceWidth) * vector_passes::kBlockColumnFloats *
                          sizeof(float)
                    : 0) {}

void HorizontalRows(const SourceRowReader& reader, int readerRow, int rows, int workRow,
                    const PassTaps& taps, int width, WorkPlanes& work, bool vector,
                    HorizontalScratch& scratch) {
  if (!vector) {
    HorizontalPortable(reader, readerRow, rows, workRow, taps, width, work,
                       scratch.converted_.data());
    return;
  }
  HorizontalBlock(reader, readerRow, rows, workRow, taps, width, work, scratch.sourceWidth_,
                  scratch.converted_.data(), scratch.zeroRow_.data(),
                  reinterpret_cast<float*>(scratch.block_.data()));
}

// A count of 0 writes no row. Rows can be made in separate calls, since each depends only on the
// work planes and its own tap list.
void VerticalRows(WorkPlanes& work, const PassTaps& taps, int first, int count,
                  TBitmap& destination, bool vector) {
  DestinationRowWriter writer(destination);
  const int width = destination.Width();
  // One row per channel, padded like the work planes so that the last block of lanes fits; the
  // rows are reused for each y.
  std::vector<uint8_t> outRows(3 * static_cast<size_t>(work.PaddedWidth()));
  uint8_t* const out[3] = {outRows.data(), outRows.data() + work.PaddedWidth(),
                           outRows.data() + 2 * work.PaddedWidth()};
  const uint8_t* const planes[3] = {work.Plane(0), work.Plane(1), work.Plane(2)};
  for (int y = first; y < first + count; ++y) {
    if (vector) {
      for (int x = 0; x < width; x += kLanes) {
        uint64_t suspect = vector_passes::FilterColumns(planes, work.Stride(), x, taps.List(y), out);
        for (; suspect != 0; suspect &= suspect - 1) {
          const int lane = std::countr_zero(suspect);
          const int c = lane / kLanes, k = lane % kLanes;
          // Lanes in the padding are skipped: at width 20 the second block starts at x = 16 and
          // only its lanes 0 to 3 count.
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
        // Here the step between taps is the plane stride, so the tap index picks a work row rather
        // than a column.
        FilterExtendedPixel(lines, work.Stride(), taps.Index(y), taps.Weight(y), taps.Count(y),
                            pixel);
        for (int c = 0; c < 3; ++c) out[c][x] = pixel[c];
      }
    }
    writer.Write(y, out[0], out[1], out[2]);
  }
}

}  // namespace resample_passes
