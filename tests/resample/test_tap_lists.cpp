/*
 * Pins the lists that tell, for each output pixel, which source pixels are summed and with what
 * weights. ResampleScale turns two side lengths into a scale, BuildTapLists combines it with a
 * kernel and its support, and the small helpers split a list into indexes and weights for
 * comparison. The FusedSumProof tests then pass lists to MarkCheckedTaps, which marks the taps
 * whose running sum may need more than 64 bits.
 */
#include "resample/tap_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/sysutils.h"
#include "resample/channel_sum.h"

namespace {

// Order and duplicates are kept, so the expected vectors also pin the order of summation and the
// repeats that mirroring creates.
std::vector<int> Indexes(std::span<const FilterTap> taps) {
  std::vector<int> out;
  for (const FilterTap& tap : taps) out.push_back(tap.SourceIndex);
  return out;
}

std::vector<float> Weights(std::span<const FilterTap> taps) {
  std::vector<float> out;
  for (const FilterTap& tap : taps) out.push_back(tap.Weight);
  return out;
}

float WeightSum(std::span<const FilterTap> taps) {
  float sum = 0;
  for (const FilterTap& tap : taps) sum += tap.Weight;
  return sum;
}

struct ScaleCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  int destination, source;
  float expected;
};

// With both sides above one pixel the scale is (destination - 1) / (source - 1): 16 / 32 = 0.5, 8
// / 20 = 0.4, 28 / 7 = 4. If either side is 1 it is destination / source, as in 16 / 1.
const ScaleCase kScales[] = {
    {"same_size", 33, 33, 1.0f},
    {"halving_33_to_17", 17, 33, 0.5f},
    {"box_21_to_9", 9, 21, 0.4f},
    {"growing_one_column", 16, 1, 16.0f},
    {"one_pixel_to_one", 1, 1, 1.0f},
    // A destination side of 1 takes the quotient form too instead of dividing by a
    // zero scale later.
    {"shrinking_to_one_pixel", 1, 33, 1.0f / 33.0f},
    {"enlarging_ends_on_ends", 29, 8, 4.0f},
};

class Scales : public testing::TestWithParam<ScaleCase> {};

TEST_P(Scales, MapFirstAndLastPixelsOntoEachOther) {
  EXPECT_EQ(ResampleScale(GetParam().destination, GetParam().source), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Sides, Scales, testing::ValuesIn(kScales),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(TapListBuilding, BoxHalvingAveragesPairsAndMirrorsTheLeftEdge) {
  const TapLists lists = BuildTapLists(0.5f, 33, 17, BoxKernel, 0.5f);
  ASSERT_EQ(lists.Count(), 17);
  // Output 0 is centred on pixel 0 and reaches one pixel each way. Position -1 mirrors to 1, while
  // position +1, equally far away, gets no tap: the box counts only one of its two ends.
  EXPECT_EQ(Indexes(lists[0]), (std::vector<int>{1, 0}));
  for (int i = 1; i < 17; ++i) {
    EXPECT_EQ(Indexes(lists[i]), (std::vector<int>{2 * i - 1, 2 * i})) << i;
    EXPECT_EQ(Weights(lists[i]), (std::vector<float>{0.5f, 0.5f})) << i;
  }
}

TEST(TapListBuilding, BoxShrinking21To9GivesUnnormalisedSums) {
  const TapLists lists = BuildTapLists(ResampleScale(9, 21), 21, 9, BoxKernel, 0.5f);
  for (int i = 0; i < 9; ++i) {
    // Centres lie 1 / 0.4 = 2.5 pixels apart and reach 0.5 / 0.4 = 1.25 pixels each way. Even
    // outputs centre on a whole pixel and catch three, odd ones fall halfway and catch two. Each
    // tap weighs 0.4, giving sums of 1.2 and 0.8.
    EXPECT_EQ(lists[i].size(), i % 2 == 0 ? 3u : 2u) << i;
    EXPECT_NEAR(WeightSum(lists[i]), i % 2 == 0 ? 1.2f : 0.8f, 1e-6f) << i;
  }
}

TEST(TapListBuilding, SameSizeCentresFallOnWholePixels) {
  for (FilterKernel kernel : {BoxKernel, TriangleKernel, HermiteKernel}) {
    // The support of 1 also visits both neighbours, but these kernels are zero there and zero
    // weights produce no tap.
    const TapLists lists = BuildTapLists(1.0f, 9, 9, kernel, 1.0f);
    for (int i = 0; i < 9; ++i) {
      EXPECT_EQ(Indexes(lists[i]), std::vector<int>{i});
      EXPECT_EQ(Weights(lists[i]), std::vector<float>{1.0f});
    }
  }
  const TapLists bspline = BuildTapLists(1.0f, 9, 9, BSplineKernel, 2.0f);
  // Position -1 mirrors onto pixel 1, which then appears twice: taps on the same pixel are not
  // merged.
  EXPECT_EQ(Indexes(bspline[0]), (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(Indexes(bspline[4]), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(Weights(bspline[4]), (std::vector<float>{BSplineKernel(1), BSplineKernel(0),
                                                     BSplineKernel(1)}));
  const TapLists mitchell = BuildTapLists(1.0f, 9, 9, MitchellKernel, 2.0f);
  EXPECT_EQ(Weights(mitchell[4]), (std::vector<float>{0.055555556f, 0.8888889f,
                                                      0.055555556f}));
}

TEST(TapListBuilding, Lanczos3KeepsItsTinyTapsAndMirrorsBothEdges) {
  // In exact arithmetic this kernel is zero at distances 1 and 2. Single-precision rounding leaves
  // tiny values of either sign, which stay in the list because only exact zeros are dropped.
  const TapLists lists = BuildTapLists(1.0f, 5, 5, Lanczos3Kernel, 3.0f);
  EXPECT_EQ(Indexes(lists[0]), (std::vector<int>{2, 1, 0, 1, 2}));
  // The right edge repeats its last pixel, so 5 becomes 4 and 6 becomes 3, whereas the left edge
  // turns -1 into 1 without repeating pixel 0.
  EXPECT_EQ(Indexes(lists[4]), (std::vector<int>{2, 3, 4, 4, 3}));
  const std::vector<float> w = Weights(lists[2]);
  ASSERT_EQ(w.size(), 5u);
  EXPECT_EQ(w[2], 1.0f);
  EXPECT_LT(w[1], 0.0f);
  EXPECT_GT(w[0], 0.0f);
}

// The left edge reflects once about pixel 0 and the right edge once about the edge; a
// line shorter than the kernel's reach leaves positions outside after that, which are
// clamped to the nearest end instead of reading outside the picture.
TEST(TapListBuilding, PositionsStillOutsideAfterMirroringAreClamped) {
  const TapLists two = BuildTapLists(1.0f, 2, 2, Lanczos3Kernel, 3.0f);
  EXPECT_EQ(Indexes(two[0]), (std::vector<int>{1, 1, 0, 1, 1}));  // -2 -> 2 -> 1
  const TapLists one = BuildTapLists(16.0f, 1, 16, BellKernel, 1.5f);
  EXPECT_EQ(Indexes(one[0]), (std::vector<int>{0, 0, 0}));  // -1 -> 1 -> 0
  // When enlarging, the kernel values are used as they are, not multiplied by the scale of 16, so
  // these still sum to 1.
  EXPECT_EQ(Weights(one[0]), (std::vector<float>{0.125f, 0.75f, 0.125f}));
}

TEST(TapListBuilding, EveryTapIsInsideTheLineAndNonZero) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 300; ++trial) {
    const FilterEntry& filter = FilterTable[trial % kFilterCount];
    // Lengths start at 1, so the random pairs can include lines shorter than a kernel's reach and
    // the quotient form of the scale.
    const int input = 1 + static_cast<int>(random() % 40);
    const int output = 1 + static_cast<int>(random() % 60);
    const TapLists lists = BuildTapLists(ResampleScale(output, input), input, output,
                                         filter.Kernel, filter.Support);
    ASSERT_EQ(lists.Count(), output);
    for (int i = 0; i < output; ++i) {
      for (const FilterTap& tap : lists[i]) {
        ASSERT_GE(tap.SourceIndex, 0) << filter.Name << " " << input << "->" << output;
        ASSERT_LT(tap.SourceIndex, input) << filter.Name << " " << input << "->" << output;
        ASSERT_NE(tap.Weight, 0.0f);
      }
      // MaxTaps is an upper bound on the length of each list.
      EXPECT_LE(static_cast<int>(lists[i].size()), lists.MaxTaps());
    }
  }
}

TEST(TapListBuilding, BadScalesAndSupportsAreFloatingPointErrors) {
  EXPECT_THROW(BuildTapLists(0.0f, 4, 1, BoxKernel, 0.5f), EZeroDivide);
  EXPECT_THROW(BuildTapLists(1.0f, 4, 4, BoxKernel, INFINITY), EInvalidOp);
  EXPECT_THROW(BuildTapLists(1.0f, 4, 4, BoxKernel, NAN), EInvalidOp);
  // Finite, but far too large for even a 64-bit integer, so it is reported like infinity and NaN.
  EXPECT_THROW(BuildTapLists(1.0f, 4, 4, BoxKernel, 1e20f), EInvalidOp);
}

// MarkCheckedTaps writes one byte per tap, so the buffer must be as long as the list. Its return
// value has to equal the number of marks set to 1.
std::vector<int> Checked(std::span<const FilterTap> taps) {
  std::vector<uint8_t> marks(taps.size());
  const int count = MarkCheckedTaps(taps, marks.data());
  EXPECT_EQ(count, std::count(marks.begin(), marks.end(), 1));
  return {marks.begin(), marks.end()};
}

TEST(FusedSumProof, ChecksOnlyTapsWhereTheSumCouldSpanMoreThan64Bits) {
  // 1e-8 is about 2^-27 and its last bit is worth 2^-50. Sums with byte levels stay below 2^9, so
  // they span about 59 bits and fit. With 1e-15 the last bit drops to 2^-73 and the span passes
  // 64.
  const FilterTap close[] = {{0, 1e-8f}, {1, 1.0f}, {2, 0.5f}};
  EXPECT_EQ(Checked(close), (std::vector<int>{0, 0, 0}));
  // A tiny first sum under a large product: the product's rounding point may fall on a
  // midpoint that the tiny sum only just passes.
  const FilterTap tinyFirst[] = {{0, 1e-15f}, {1, 1.0f}};
  EXPECT_EQ(Checked(tinyFirst), (std::vector<int>{0, 1}));
  // A tiny product after a large sum.
  const FilterTap tinyLast[] = {{0, 1.0f}, {1, 1e-15f}};
  EXPECT_EQ(Checked(tinyLast), (std::vector<int>{0, 1}));
  // A weight below the normal single-precision range is marked even as the only tap, although a
  // first tap is otherwise left unmarked here.
  const FilterTap subnormal[] = {{0, 1e-40f}};
  EXPECT_EQ(Checked(subnormal), (std::vector<int>{1}));
}

TEST(FusedSumProof, OrdinaryListsAreMostlyFused) {
  for (const FilterEntry& filter : FilterTable) {
    const TapLists lists =
        BuildTapLists(ResampleScale(96, 4000), 4000, 96, filter.Kernel, filter.Support);
    size_t taps = 0, checked = 0;
    for (int i = 0; i < lists.Count(); ++i) {
      for (int mark : Checked(lists[i])) checked += mark;
      taps += lists[i].size();
    }
    // Fewer than one tap in twenty may be marked, for each filter separately.
    EXPECT_LT(checked * 20, taps) << filter.Name;
  }
}

}  // namespace
