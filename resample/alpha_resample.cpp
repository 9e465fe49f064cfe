/*
 * Resizes a picture with opacity in two passes over floating-point pixels. Each source row is
 * premultiplied and filtered across into a work array dw wide and sh high; the rows of that array
 * are then filtered down into one output row at a time, where the colours are divided by opacity
 * again and stored as bytes. Both passes divide by the sum of their weights.
 */
#include "resample/alpha_resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sysutils.h"
#include "resample/pixel_rows.h"
#include "resample/resample.h"
#include "resample/tap_lists.h"

namespace {

// One pixel in the work rows: blue, green, red premultiplied by opacity, then opacity.
struct Premultiplied {
  float b = 0, g = 0, r = 0, a = 0;
};

uint8_t ToByte(float value) {
  // The clamp is needed because kernels with negative weights can overshoot the byte range on
  // either side.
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

void ResampleWithAlpha(const TBitmap& Source, TBitmap& Destination, FilterKernel Kernel,
                       float Support) {
  const int sw = Source.Width(), sh = Source.Height();
  if (Source.Empty() || sw < 1 || sh < 1) throw Exception(SSourceTooSmall);
  const int dw = Destination.Width(), dh = Destination.Height();
  // ScanLine is written below as four bytes per pixel, so the format must be set first. An empty
  // destination still gets its format before the early return.
  Destination.SetPixelFormat(TPixelFormat::pf32bit);
  Destination.SetAlphaFormat(TAlphaFormat::afDefined);
  if (Destination.Empty() || dw < 1 || dh < 1) return;

  const bool sourceAlpha = Source.HasAlpha();
  const TapLists across = BuildTapLists(ResampleScale(dw, sw), sw, dw, Kernel, Support);
  const TapLists down = BuildTapLists(ResampleScale(dh, sh), sh, dh, Kernel, Support);

  // Horizontal pass: each source row premultiplied, into dw work pixels.
  std::vector<Premultiplied> work(static_cast<size_t>(dw) * sh);
  std::vector<Premultiplied> line(static_cast<size_t>(sw));
  std::vector<uint8_t> scratch(static_cast<size_t>(sw) * 4);
  std::vector<float> acrossSum(static_cast<size_t>(dw));
  for (int x = 0; x < dw; ++x) acrossSum[x] = WeightSum(across[x]);
  const SourceRowReader reader(Source);
  for (int y = 0; y < sh; ++y) {
    const uint8_t* row = reader.Row(y, scratch.data());
    const int stride = reader.Stride();
    for (int x = 0; x < sw; ++x) {
      const uint8_t* p = row + static_cast<size_t>(x) * stride;
      // Without alpha the fourth byte must not be read: rows with a stride of 3 have none, and in
      // converted rows it is 0, which would make the picture invisible.
      const float a = sourceAlpha ? p[3] / 255.0f : 1.0f;
      line[x] = {p[0] * a, p[1] * a, p[2] * a, a};
    }
    Premultiplied* out = work.data() + static_cast<size_t>(y) * dw;
    for (int x = 0; x < dw; ++x) {
      Premultiplied sum;
      for (const FilterTap& tap : across[x]) {
        const Premultiplied& s = line[tap.SourceIndex];
        sum.b += tap.Weight * s.b;
        sum.g += tap.Weight * s.g;
        sum.r += tap.Weight * s.r;
        sum.a += tap.Weight * s.a;
      }
      const float k = 1.0f / acrossSum[x];
      out[x] = {sum.b * k, sum.g * k, sum.r * k, sum.a * k};
    }
  }

  // Vertical pass, then back from premultiplied colours.
  std::vector<Premultiplied> column(static_cast<size_t>(dw));
  for (int y = 0; y < dh; ++y) {
    const auto taps = down[y];
    const float k = 1.0f / WeightSum(taps);
    std::fill(column.begin(), column.end(), Premultiplied{});
    for (const FilterTap& tap : taps) {
      // Whole work rows are added in turn, rather than one column being finished at a time, so
      // memory is read in order.
      const Premultiplied* in = work.data() + static_cast<size_t>(tap.SourceIndex) * dw;
      for (int x = 0; x < dw; ++x) {
        column[x].b += tap.Weight * in[x].b;
        column[x].g += tap.Weight * in[x].g;
        column[x].r += tap.Weight * in[x].r;
        column[x].a += tap.Weight * in[x].a;
      }
    }
    uint8_t* out = Destination.ScanLine(y);
    for (int x = 0; x < dw; ++x) {
      const Premultiplied& s = column[x];
      const float a = s.a * k;
      uint8_t* pixel = out + 4 * x;
      // An opacity that would round to 0 is stored as a fully empty pixel. Negative weights can
      // also bring the sum to 0 or below, and the test keeps such a sum out of the divisions that
      // follow.
      if (s.a <= 0 || a * 255.0f < 0.5f) {
        pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0;
        continue;
      }
      // The factor k would cancel out here, so the raw sums are divided. An opaque blue of 200 and
      // a transparent pixel, each of weight 0.5, sum to 100 and 0.5: blue stays 200 and the
      // opacity 127.5 is stored as 128.
      pixel[0] = ToByte(s.b / s.a);
      pixel[1] = ToByte(s.g / s.a);
      pixel[2] = ToByte(s.r / s.a);
      pixel[3] = ToByte(a * 255.0f);
    }
  }
}
