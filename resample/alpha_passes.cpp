/*
 * Filters pixels as opacity-weighted floats, first across, then down, and turns them back into
 * plain 8-bit colour. HorizontalRow fills one work row per call; VerticalRows finds work rows by
 * tap index, so each source row its taps name must be filled before it runs. Both passes divide by
 * their weight sums, but colour is divided by opacity only at the very end.
 */
#include "resample/alpha_passes.h"

#include <algorithm>
#include <cmath>

namespace alpha_passes {
namespace {

uint8_t ToByte(float value) {
  return static_cast<uint8_t>(std::clamp(std::nearbyint(value), 0.0f, 255.0f));
}

// Sum of a tap list's weights, never 0 (a list has at least one tap, none of weight 0;
// a sum that cancels out counts as 1).
float WeightSum(std::span<const FilterTap> taps) {
  float sum = 0;
  for (const FilterTap& tap : taps) sum += tap.Weight;
  return sum == 0 ? 1.0f : sum;
}

}  // namespace

AcrossTaps::AcrossTaps(TapLists taps) : lists(std::move(taps)) {
  sums.resize(static_cast<size_t>(lists.Count()));
  // Read from lists, not taps: the parameter has already been moved from here.
  for (int x = 0; x < lists.Count(); ++x) sums[x] = WeightSum(lists[x]);
}

void HorizontalRow(const uint8_t* row, int stride, bool sourceAlpha, int sourceWidth,
                   const AcrossTaps& taps, Premultiplied* line, Premultiplied* out) {
  for (int x = 0; x < sourceWidth; ++x) {
    const uint8_t* p = row + static_cast<size_t>(x) * stride;
    const float a = sourceAlpha ? p[3] / 255.0f : 1.0f;
    line[x] = {p[0] * a, p[1] * a, p[2] * a, a};
  }
  const int dw = taps.lists.Count();
  for (int x = 0; x < dw; ++x) {
    Premultiplied sum;
    for (const FilterTap& tap : taps.lists[x]) {
      const Premultiplied& s = line[tap.SourceIndex];
      sum.b += tap.Weight * s.b;
      sum.g += tap.Weight * s.g;
      sum.r += tap.Weight * s.r;
      sum.a += tap.Weight * s.a;
    }
    const float k = 1.0f / taps.sums[x];
    out[x] = {sum.b * k, sum.g * k, sum.r * k, sum.a * k};
  }
}

void VerticalRows(const Premultiplied* work, int width, const TapLists& down, int first,
                  int count, TBitmap& destination) {
  const int dw = width;
  std::vector<Premultiplied> column(static_cast<size_t>(dw));
  for (int y = first; y < first + count; ++y) {
    const auto taps = down[y];
    const float k = 1.0f / WeightSum(taps);
    std::fill(column.begin(), column.end(), Premultiplied{});
    // Whole work rows are added one after another, so memory is read in order rather than down
    // each column.
    for (const FilterTap& tap : taps) {
      const Premultiplied* in = work + static_cast<size_t>(tap.SourceIndex) * dw;
      for (int x = 0; x < dw; ++x) {
        column[x].b += tap.Weight * in[x].b;
        column[x].g += tap.Weight * in[x].g;
        column[x].r += tap.Weight * in[x].r;
        column[x].a += tap.Weight * in[x].a;
      }
    }
    uint8_t* out = destination.ScanLine(y);
    for (int x = 0; x < dw; ++x) {
      const Premultiplied& s = column[x];
      const float a = s.a * k;
      uint8_t* pixel = out + 4 * x;
      // Opacity that would round to 0, or a sum that negative weights pulled to 0 or below, gives
      // an all-zero pixel; the divisions below therefore never meet a zero s.a.
      if (s.a <= 0 || a * 255.0f < 0.5f) {
        pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0;
        continue;
      }
      // The weight sum cancels in this ratio, so k is left out. An opaque white and a fully clear
      // pixel at weight 0.5 each give b = 127.5 and a = 0.5, hence 255 again and not a greyed 128.
      pixel[0] = ToByte(s.b / s.a);
      pixel[1] = ToByte(s.g / s.a);
      pixel[2] = ToByte(s.r / s.a);
      pixel[3] = ToByte(a * 255.0f);
    }
  }
}

}  // namespace alpha_passes
