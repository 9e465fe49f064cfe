// Properties of the resampler that hold whatever the arithmetic's details, so they do
// not share a misreading with the per-pixel reference: a flat picture stays flat, and
// the two passes treat rows and columns alike.
//
// The weights are not normalised. Six kernels sum to exactly one over the samples of
// any phase, so a flat picture enlarged with them keeps its exact level; Lanczos3's
// samples sum to a little more or less than one away from whole-pixel phases, so its
// levels stay within 1 % a pass (2 % in all) of the flat one.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <set>

#include "tests/support/bitmap_helpers.h"
#include "resample/resample.h"

namespace {

// The picture turned about its main diagonal: (x, y) -> (y, x).
std::unique_ptr<TBitmap> Transposed(TBitmap& source) {
  auto out = MakeBitmap(source.Height(), source.Width());
  Fill(*out, [&](int x, int y) { return source.Canvas().Pixel(y, x); });
  return out;
}

TEST(ResampleProperties, AFlatPictureStaysFlatWhenEnlarged) {
  for (int row = 0; row < kFilterCount; ++row) {
    const FilterEntry& filter = FilterTable[row];
    for (uint8_t level : {uint8_t{0}, uint8_t{77}, uint8_t{128}, uint8_t{255}}) {
      auto source = MakeBitmap(7, 5);
      Fill(*source, [&](int, int) { return RGBColor(level, level, level); });
      auto enlarged = MakeBitmap(23, 16);
      ResampleFiltered(*source, *enlarged, filter.Kernel, filter.Support);
      const std::vector<uint32_t> pixels = Pixels(*enlarged);
      if (filter.Name != "Lanczos3") {
        const std::set<uint32_t> distinct(pixels.begin(), pixels.end());
        EXPECT_EQ(distinct, std::set<uint32_t>{ColorValue(RGBColor(level, level, level))})
            << filter.Name << " at level " << int(level);
        continue;
      }
      for (uint32_t pixel : pixels) {
        const int r = pixel & 0xFF, g = (pixel >> 8) & 0xFF, b = (pixel >> 16) & 0xFF;
        EXPECT_TRUE(r == g && g == b) << "the channels stay equal";
        EXPECT_NEAR(r, level, level * 0.02 + 0.5) << filter.Name;
      }
    }
  }
}

TEST(ResampleProperties, TransposingTheSourceTransposesTheResult) {
  std::mt19937 random(11);
  for (int row = 0; row < kFilterCount; ++row) {
    const FilterEntry& filter = FilterTable[row];
    for (auto [w, h, dw, dh] : {std::array{9, 6, 17, 13}, std::array{30, 20, 8, 11}}) {
      auto source = MakeBitmap(w, h);
      // Mid-range levels: no sum reaches 0 or 255, where the first pass's clamping
      // would make the order of the passes matter.
      Fill(*source, [&](int, int) {
        const uint32_t v = random();
        return RGBColor(64 + (v & 0x7F), 64 + ((v >> 8) & 0x7F), 64 + ((v >> 16) & 0x7F));
      });
      auto result = MakeBitmap(dw, dh);
      ResampleFiltered(*source, *result, filter.Kernel, filter.Support);
      auto turnedSource = Transposed(*source);
      auto turnedResult = MakeBitmap(dh, dw);
      ResampleFiltered(*turnedSource, *turnedResult, filter.Kernel, filter.Support);
      // The work image holds bytes between the passes, and the turned picture takes the
      // passes in the other order: the two may differ by that one rounding, no more.
      const std::vector<uint32_t> a = Pixels(*Transposed(*result)), b = Pixels(*turnedResult);
      ASSERT_EQ(a.size(), b.size());
      int worst = 0;
      for (size_t k = 0; k < a.size(); ++k)
        for (int shift : {0, 8, 16})
          worst = std::max(worst, std::abs(int((a[k] >> shift) & 0xFF) - int((b[k] >> shift) & 0xFF)));
      EXPECT_LE(worst, 1) << filter.Name << " " << w << "x" << h << " -> " << dw << "x" << dh;
    }
  }
}

}  // namespace
