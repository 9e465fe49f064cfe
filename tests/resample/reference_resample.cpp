/*
 * Resamples a bitmap in two passes, first along the rows into a work bitmap of destination width
 * and source height, then down its columns into the destination. For each pass Scale gives the
 * ratio, Taps lists the weighted source pixels of each output position, and Filter sums them. Sums
 * are rounded and clamped to bytes between the passes. Values are computed in extended precision
 * and stored as single at fixed points, so moving a cast can change the result.
 */
#include "reference_resample.h"

#include <cmath>

#include "platform/sysutils.h"

namespace {

using Extended = long double;

struct Tap {
  int index;
  float weight;
};

float Scale(int destination, int source) {
  // With one pixel on a side the formula below would divide by zero or give a scale of 0, by which
  // Taps divides. Otherwise ends map to ends: 5 to 9 pixels gives 8/4 = 2.
  if (source == 1 || destination == 1) {
    return static_cast<float>(static_cast<Extended>(destination) / source);
  }
  return static_cast<float>(static_cast<Extended>(destination - 1) / (source - 1));
}

std::vector<std::vector<Tap>> Taps(float scale, int length, int count, FilterKernel kernel,
                                   float support) {
  std::vector<std::vector<Tap>> lists(count);
  float reach = support;
  float f = 1;
  const bool shrinking = scale < 1;
  if (shrinking) {
    // At scale 0.5 a support of 1.5 reaches 3 pixels and f is 2. The weights are divided by f, so
    // their sum stays near 1.
    reach = static_cast<float>(static_cast<Extended>(support) / scale);
    f = static_cast<float>(1 / static_cast<Extended>(scale));
  }
  for (int i = 0; i < count; ++i) {
    const float c = static_cast<float>(static_cast<Extended>(i) / scale);
    const int first = static_cast<int>(std::floor(static_cast<Extended>(c) - reach));
    const int last = static_cast<int>(std::ceil(static_cast<Extended>(c) + reach));
    for (int j = first; j <= last; ++j) {
      float w;
      if (shrinking) {
        w = static_cast<float>(
            kernel(static_cast<float>((static_cast<Extended>(c) - j) / f)) /
            static_cast<Extended>(f));
      } else {
        w = kernel(static_cast<float>(static_cast<Extended>(c) - j));
      }
      if (w == 0) continue;
      int n = j;
      if (j < 0) {
        // The left edge mirrors about pixel 0, so -1 becomes 1. The right edge repeats its last
        // pixel: with length 10, 10 becomes 9 and 11 becomes 8.
        n = -j;
      } else if (j >= length) {
        n = 2 * length - 1 - j;
      }
      // On short lines the mirrored index can still be outside: with length 2, -3 becomes 3 and is
      // cut to 1.
      if (n < 0) n = 0;
      if (n > length - 1) n = length - 1;
      lists[i].push_back({n, w});
    }
  }
  return lists;
}

float Channel(TColor color, int channel) {
  return static_cast<float>((ColorValue(color) >> (8 * channel)) & 0xFF);
}

int Clamped(float sum) {
  // Clamping comes first, since converting an out-of-range float to int is undefined. In the
  // default mode halves round to even: 2.5 gives 2.
  if (sum > 255) return 255;
  if (sum < 0) return 0;
  return static_cast<int>(std::nearbyint(sum));
}

// One output colour from a line of pixels; red sum given back for the lobe tests.
TColor Filter(const std::vector<Tap>& taps, auto pixelAt, float* redSum) {
  float sums[3] = {0, 0, 0};
  for (const Tap& tap : taps) {
    const TColor color = pixelAt(tap.index);
    for (int c = 0; c < 3; ++c) {
      sums[c] = static_cast<float>(static_cast<Extended>(sums[c]) +
                                   static_cast<Extended>(Channel(color, c)) *
                                       static_cast<Extended>(tap.weight));
    }
  }
  if (redSum) *redSum = sums[0];
  return RGBColor(static_cast<uint8_t>(Clamped(sums[0])), static_cast<uint8_t>(Clamped(sums[1])),
                  static_cast<uint8_t>(Clamped(sums[2])));
}

}  // namespace

void ReferenceResample(TBitmap& source, TBitmap& destination, FilterKernel kernel,
                       float support, std::vector<float>* horizontalSums) {
  const int dw = destination.Width(), dh = destination.Height();
  const int sw = source.Width(), sh = source.Height();
  if (sw < 1 || sh < 1) throw Exception("Source bitmap too small");
  TBitmap work;
  work.SetHeight(sh);
  work.SetWidth(dw);
  const auto across = Taps(Scale(dw, sw), sw, dw, kernel, support);
  for (int y = 0; y < sh; ++y) {
    for (int x = 0; x < dw; ++x) {
      float red = 0;
      work.Canvas().SetPixel(
          x, y, Filter(across[x], [&](int i) { return source.Canvas().Pixel(i, y); }, &red));
      if (horizontalSums) horizontalSums->push_back(red);
    }
  }
  const auto down = Taps(Scale(dh, sh), sh, dh, kernel, support);
  for (int x = 0; x < dw; ++x) {
    for (int y = 0; y < dh; ++y) {
      destination.Canvas().SetPixel(
          x, y, Filter(down[y], [&](int i) { return work.Canvas().Pixel(x, i); }, nullptr));
    }
  }
}
