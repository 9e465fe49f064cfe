/*
 * Checks the filter kernels as plain functions and the table that lists them. Single points are
 * compared with exact or near values, then whole ranges are sampled for symmetry and for zeros
 * outside the support. SineCardinal is also compared with the direct formula in extended
 * precision. The last tests fix the order of the table, because a row is known by its index and
 * the default filter is chosen that way.
 */
#include "resample/filters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/sysutils.h"

namespace {

// One sample: the kernel is called at x and its result held against expected.
struct KernelPoint {
  const char* name;
  FilterKernel kernel;
  float x;
  float expected;
  float tolerance;  // 0: the value to the bit
};

// The box is open on the left and closed on the right: 0.5 is inside, -0.5 outside. Points where
// two formula pieces meet are included, as for the bell at 0.5, where 0.75 - 0.25 and (0.5 -
// 1.5)^2 / 2 both give 0.5.
const KernelPoint kKernelPoints[] = {
    {"box_at_half_is_inside", BoxKernel, 0.5f, 1.0f, 0},
    {"box_at_minus_half_is_outside", BoxKernel, -0.5f, 0.0f, 0},
    {"box_just_inside_right", BoxKernel, 0.4999f, 1.0f, 0},
    {"box_just_inside_left", BoxKernel, -0.4999f, 1.0f, 0},
    {"box_just_outside_right", BoxKernel, 0.5001f, 0.0f, 0},
    {"box_at_zero", BoxKernel, 0.0f, 1.0f, 0},
    {"triangle_at_zero", TriangleKernel, 0.0f, 1.0f, 0},
    {"triangle_at_one", TriangleKernel, 1.0f, 0.0f, 0},
    {"triangle_at_minus_one", TriangleKernel, -1.0f, 0.0f, 0},
    {"triangle_at_quarter", TriangleKernel, 0.25f, 0.75f, 0},
    {"hermite_at_zero", HermiteKernel, 0.0f, 1.0f, 0},
    {"hermite_at_one", HermiteKernel, 1.0f, 0.0f, 0},
    {"hermite_at_minus_one", HermiteKernel, -1.0f, 0.0f, 0},
    {"hermite_at_half", HermiteKernel, 0.5f, 0.5f, 0},
    {"bell_at_zero", BellKernel, 0.0f, 0.75f, 0},
    {"bell_at_half_both_pieces_agree", BellKernel, 0.5f, 0.5f, 0},
    {"bell_at_minus_half", BellKernel, -0.5f, 0.5f, 0},
    {"bell_at_one", BellKernel, 1.0f, 0.125f, 0},
    {"bell_at_support", BellKernel, 1.5f, 0.0f, 0},
    {"bell_at_minus_support", BellKernel, -1.5f, 0.0f, 0},
    {"bspline_at_zero", BSplineKernel, 0.0f, 0.6666667f, 0},
    {"bspline_at_one", BSplineKernel, 1.0f, 0.16666667f, 0},
    {"bspline_at_minus_one", BSplineKernel, -1.0f, 0.16666667f, 0},
    {"bspline_at_two", BSplineKernel, 2.0f, 0.0f, 0},
    {"bspline_at_minus_two", BSplineKernel, -2.0f, 0.0f, 0},
    {"mitchell_at_zero", MitchellKernel, 0.0f, 0.8888889f, 0},
    {"mitchell_at_one", MitchellKernel, 1.0f, 0.055555556f, 0},
    {"mitchell_at_minus_one", MitchellKernel, -1.0f, 0.055555556f, 0},
    {"mitchell_at_two", MitchellKernel, 2.0f, 0.0f, 0},
    {"mitchell_negative_lobe", MitchellKernel, 1.5f, -0.0347222f, 1e-6f},
    {"lanczos3_at_zero", Lanczos3Kernel, 0.0f, 1.0f, 0},
    {"lanczos3_at_three", Lanczos3Kernel, 3.0f, 0.0f, 0},
    {"lanczos3_at_minus_three", Lanczos3Kernel, -3.0f, 0.0f, 0},
    {"lanczos3_beyond_support", Lanczos3Kernel, 3.5f, 0.0f, 0},
    {"lanczos3_at_half", Lanczos3Kernel, 0.5f, 0.6079271f, 1e-6f},
    {"sinc_at_zero", SineCardinal, 0.0f, 1.0f, 0},
    {"sinc_at_half", SineCardinal, 0.5f, 0.63661977f, 1e-7f},
};

class KernelValues : public testing::TestWithParam<KernelPoint> {};

TEST_P(KernelValues, MatchTheFilterDefinition) {
  const KernelPoint& p = GetParam();
  const float value = p.kernel(p.x);
  // Equality of floats treats -0 and +0 as the same, so a kernel may return either where 0 is
  // expected.
  if (p.tolerance == 0) {
    EXPECT_EQ(value, p.expected) << "at " << p.x;
  } else {
    EXPECT_NEAR(value, p.expected, p.tolerance) << "at " << p.x;
  }
}

INSTANTIATE_TEST_SUITE_P(Points, KernelValues, testing::ValuesIn(kKernelPoints),
                         [](const auto& row) { return std::string(row.param.name); });

// Each fraction is worked out in extended precision and narrowed once. A kernel that rounds at
// more steps could miss the last bit.
TEST(KernelValues, ConstantsAreTheSingleRoundingOfTheirFractions) {
  EXPECT_EQ(BSplineKernel(0.0f), static_cast<float>(2.0L / 3.0L));
  EXPECT_EQ(BSplineKernel(1.0f), static_cast<float>(1.0L / 6.0L));
  EXPECT_EQ(MitchellKernel(0.0f), static_cast<float>(8.0L / 9.0L));
  EXPECT_EQ(MitchellKernel(1.0f), static_cast<float>(1.0L / 18.0L));
}

// pi x is rounded to single before the sine, so Lanczos3 is not exactly 0 at the
// non-zero integers inside its support: the resampler keeps those taps.
TEST(KernelValues, Lanczos3IsTinyButNotZeroAtOneAndTwo) {
  // Pi rounded to single is a little above pi, so the sine at 1 is just below zero. Doubled, it is
  // a little past a full turn, so at 2 the sine is just above zero.
  for (float x : {1.0f, -1.0f}) {
    const float v = Lanczos3Kernel(x);
    EXPECT_LT(v, 0.0f) << x;
    EXPECT_GT(v, -1e-6f) << x;
  }
  for (float x : {2.0f, -2.0f}) {
    const float v = Lanczos3Kernel(x);
    EXPECT_GT(v, 0.0f) << x;
    EXPECT_LT(v, 1e-6f) << x;
  }
}

// The sine cardinal takes shortcuts (a double-precision route checked against the
// rounding boundaries, its own reduction of the angle); its results must be those of
// the plain extended-precision formula. Every 4999th single from 2^-12 to 3.25 covers
// both arguments that Lanczos3 gives it.
TEST(KernelValues, SineCardinalIsThePlainExtendedFormula) {
  using Extended = long double;
  const Extended pi = 3.14159265358979323846264338327950288L;
  int compared = 0;
  for (float x = 0x1p-12f; x <= 3.25f;) {
    // The angle is narrowed to single before the sine is taken. Leaving out this cast would give
    // other results than the kernel's near whole numbers.
    const Extended p = static_cast<float>(pi * x);
    const float plain = static_cast<float>(std::sin(p) / p);
    ASSERT_EQ(SineCardinal(x), plain) << "at " << x;
    ASSERT_EQ(SineCardinal(-x), plain) << "at " << -x;
    ++compared;
    // The step counts representable singles, not distance, so small arguments are sampled as
    // densely for their size as large ones.
    for (int step = 0; step < 4999; ++step) x = std::nextafter(x, 4.0f);
  }
  // Each doubling of x holds 2^23 singles, about 1678 samples. The 13 doublings from 2^-12 to 2
  // give about 21,800 and the stretch to 3.25 about 1,050 more, so the bound shows that the loop
  // covered its range.
  EXPECT_GT(compared, 20000);
}

TEST(KernelValues, AllButTheBoxAreEven) {
  for (const FilterEntry& entry : FilterTable) {
    // The box differs at its two edges, so it cannot pass a test of symmetry at 0.5.
    if (entry.Kernel == BoxKernel) continue;
    // Sampling runs half a unit past the support, so the zero region is compared as well.
    for (float x = 0.0f; x <= entry.Support + 0.5f; x += 0.0371f) {
      EXPECT_EQ(entry.Kernel(-x), entry.Kernel(x)) << entry.Name << " at " << x;
    }
  }
}

TEST(KernelValues, ZeroAtAndBeyondTheSupport) {
  for (const FilterEntry& entry : FilterTable) {
    // The box alone keeps +0.5 inside; -0.5 is outside for every kernel.
    for (float x : {-entry.Support, entry.Support + 0.25f, entry.Support * 3, 1e6f, -1e6f}) {
      EXPECT_EQ(entry.Kernel(x), 0.0f) << entry.Name << " at " << x;
    }
    if (entry.Kernel != BoxKernel) {
      EXPECT_EQ(entry.Kernel(entry.Support), 0.0f) << entry.Name;
    }
  }
}

TEST(KernelValues, SineCardinalOfAnInfiniteAngleIsAnInvalidOperation) {
  // The sine of infinity is undefined; it must surface as an exception, not as a NaN that spreads
  // into the weights.
  EXPECT_THROW(SineCardinal(INFINITY), EInvalidOp);
  EXPECT_THROW(SineCardinal(3e38f), EInvalidOp);  // pi x overflows single
}

TEST(FilterTableRows, NamesSupportsAndKernelsInTheWindowsOrder) {
  struct Row {
    const char* name;
    float support;
    FilterKernel kernel;
  };
  const Row expected[] = {{"Box", 0.5f, BoxKernel},         {"Triangle", 1.0f, TriangleKernel},
                          {"Hermite", 1.0f, HermiteKernel}, {"Bell", 1.5f, BellKernel},
                          {"B-Spline", 2.0f, BSplineKernel}, {"Lanczos3", 3.0f, Lanczos3Kernel},
                          {"Mitchell", 2.0f, MitchellKernel}};
  // An assertion, because the loop below uses the table's size to index expected.
  ASSERT_EQ(FilterTable.size(), std::size(expected));
  for (size_t row = 0; row < FilterTable.size(); ++row) {
    EXPECT_EQ(FilterTable[row].Name, expected[row].name);
    EXPECT_EQ(FilterTable[row].Support, expected[row].support);
    EXPECT_EQ(FilterTable[row].Kernel, expected[row].kernel);
  }
  // The default is a row number, so inserting or moving rows must keep it on Bell.
  EXPECT_EQ(FilterTable[kDefaultFilterRow].Name, "Bell");
}

TEST(FilterTableRows, FoundByNameInAnyLetterCase) {
  EXPECT_EQ(FilterRowNamed("Bell"), 3);
  EXPECT_EQ(FilterRowNamed("b-spline"), 4);
  EXPECT_EQ(FilterRowNamed("LANCZOS3"), 5);
  // The whole name must match: "Spline" is only a part of "B-Spline" and gives -1, the answer for
  // no such row.
  EXPECT_EQ(FilterRowNamed("Spline"), -1);
  EXPECT_EQ(FilterRowNamed(""), -1);
}

}  // namespace
