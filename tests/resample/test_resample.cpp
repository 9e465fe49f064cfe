#include "resample/resample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "tests/support/bitmap_helpers.h"
#include "platform/sysutils.h"
#include "reference_resample.h"
#include "resample/resample_engine.h"

namespace {

const FilterEntry& Filter(const char* name) { return FilterTable[FilterRowNamed(name)]; }

uint8_t RedAt(TBitmap& bitmap, int x, int y) { return RedOf(bitmap.Canvas().Pixel(x, y)); }

TEST(ResampleCases, SameSizeBoxTriangleAndHermiteCopyTheSource) {
  std::mt19937 random(1);
  auto source = MakeBitmap(23, 19);
  FillRandom(*source, random);
  for (const char* name : {"Box", "Triangle", "Hermite"}) {
    for (TPixelFormat format : {TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
      auto destination = MakeBitmap(23, 19, format);
      ResampleFiltered(*source, *destination, Filter(name).Kernel, Filter(name).Support);
      EXPECT_EQ(Pixels(*destination), Pixels(*source)) << name;
    }
  }
}

// Box halving 33 columns: output column i averages columns 2i - 1 and 2i (column 0:
// columns 1 and 0), halves rounded to even.
TEST(ResampleCases, BoxHalvingAveragesColumnPairsRoundingHalvesToEven) {
  std::mt19937 random(2);
  auto source = MakeBitmap(33, 3);
  FillRandom(*source, random);
  const uint8_t row2[] = {0, 126, 127, 127, 128};  // columns 0..4 of row 2
  for (int x = 0; x < 5; ++x) source->Canvas().SetPixel(x, 2, Grey(row2[x]));
  auto destination = MakeBitmap(17, 3);
  ResampleFiltered(*source, *destination, BoxKernel, 0.5f);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 17; ++x) {
      const int left = x == 0 ? 1 : 2 * x - 1;
      const int sum = RedAt(*source, left, y) + RedAt(*source, 2 * x, y);
      EXPECT_EQ(RedAt(*destination, x, y), static_cast<int>(std::nearbyint(sum / 2.0)))
          << x << "," << y;
    }
  }
  EXPECT_EQ(RedAt(*destination, 1, 2), 126);  // 126.5
  EXPECT_EQ(RedAt(*destination, 2, 2), 128);  // 127.5
}

TEST(ResampleCases, BoxShrinkingFlatGreyShowsTheUnnormalisedWeights) {
  auto source = MakeBitmap(21, 4);
  Fill(*source, [](int, int) { return Grey(100); });
  auto destination = MakeBitmap(9, 4);
  ResampleFiltered(*source, *destination, BoxKernel, 0.5f);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 9; ++x) {
      EXPECT_EQ(ColorValue(destination->Canvas().Pixel(x, y)),
                ColorValue(Grey(x % 2 == 0 ? 120 : 80)))
          << x << "," << y;
    }
  }
}

// A black-to-white edge overshoots with the negative lobes: sums below 0 store 0,
// sums above 255 store 255.
TEST(ResampleCases, NegativeLobesAreClampedAtTheEdge) {
  for (const char* name : {"Mitchell", "Lanczos3"}) {
    auto source = MakeBitmap(8, 1);
    Fill(*source, [](int x, int) { return Grey(x < 4 ? 0 : 255); });
    auto destination = MakeBitmap(29, 1);
    ResampleFiltered(*source, *destination, Filter(name).Kernel, Filter(name).Support);
    auto reference = MakeBitmap(29, 1);
    std::vector<float> sums;
    ReferenceResample(*source, *reference, Filter(name).Kernel, Filter(name).Support, &sums);
    bool under = false, over = false;
    for (int x = 0; x < 29; ++x) {
      if (sums[x] < 0) {
        under = true;
        EXPECT_EQ(RedAt(*destination, x, 0), 0) << name << " " << x;
      }
      if (sums[x] > 255) {
        over = true;
        EXPECT_EQ(RedAt(*destination, x, 0), 255) << name << " " << x;
      }
    }
    EXPECT_TRUE(under && over) << name;
    EXPECT_EQ(Pixels(*destination), Pixels(*reference)) << name;
  }
}

TEST(ResampleCases, EmptySourceIsRefusedBeforeTheDestinationIsTouched) {
  TBitmap empty;
  auto destination = MakeBitmap(5, 4);
  Fill(*destination, [](int x, int y) { return Grey(static_cast<uint8_t>(10 * x + y)); });
  const auto before = Pixels(*destination);
  try {
    ResampleFiltered(empty, *destination, BellKernel, 1.5f);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Source bitmap too small");
  }
  auto tall = MakeBitmap(0, 7);
  EXPECT_THROW(ResampleFiltered(*tall, *destination, BellKernel, 1.5f), Exception);
  EXPECT_EQ(destination->Width(), 5);
  EXPECT_EQ(Pixels(*destination), before);
}

TEST(ResampleCases, EmptyDestinationIsLeftAsItIs) {
  auto source = MakeBitmap(4, 4);
  auto destination = MakeBitmap(0, 3);
  EXPECT_NO_THROW(ResampleFiltered(*source, *destination, BellKernel, 1.5f));
  EXPECT_TRUE(destination->Empty());
}

// Regression: a one-pixel-wide source enlarged with a kernel wider than it used to
// read positions outside the picture as white (32 and 24 in the first columns).
TEST(ResampleCases, NarrowSourceEnlargedTakesNoColourFromOutside) {
  auto source = MakeBitmap(1, 16);
  Fill(*source, [](int, int) { return Grey(0); });
  auto destination = MakeBitmap(16, 16);
  ResampleFiltered(*source, *destination, BellKernel, 1.5f);
  for (uint32_t pixel : Pixels(*destination)) EXPECT_EQ(pixel, 0u);
}

// Regression: a destination side of one pixel from a longer source used to fail with
// "Floating point division by zero"; it now takes the quotient scale.
TEST(ResampleCases, OnePixelDestinationSidesAreFilled) {
  auto source = MakeBitmap(10, 6);
  Fill(*source, [](int, int) { return Grey(100); });
  struct Size {
    int width, height;
  };
  for (Size size : {Size{1, 6}, Size{10, 1}, Size{1, 1}}) {
    auto destination = MakeBitmap(size.width, size.height);
    ResampleFiltered(*source, *destination, BoxKernel, 0.5f);
    for (uint32_t pixel : Pixels(*destination)) {
      EXPECT_EQ(pixel, ColorValue(Grey(100))) << size.width << "x" << size.height;
    }
  }
}

// Weights chosen so that a channel sum lands just above a single-precision rounding
// midpoint: 1 x tiny + 97 x (172961 x 2^-25) = 0.5 + 2^-25 + tiny. The defined result
// rounds that to the 64-bit significand, then to single:
//  - tiny 2^-80 is lost in the first rounding: the midpoint itself, rounded to even
//    0.5 (stored 0), where a single rounding gives 0.50000006 (stored 1);
//  - tiny 2^-60 survives it: 0.50000006 (stored 1), where a sum in double precision
//    loses it and lands on the midpoint (stored 0).
// The line is 97 then 1 and the other direction has scale 2, where the centre 0.5 of
// output index 1 sees the kernel at 0.5 alone (1): that output shows the sums of the
// pass under test unchanged.
template <int TinyExponent>
float MidpointKernel(float x) {
  if (x == 1.0f) return std::ldexp(1.0f, TinyExponent);
  if (x == 0.0f) return 172961 * 0x1p-25f;
  if (x == 0.5f) return 1.0f;
  return 0.0f;
}

struct MidpointCase {
  const char* name;
  int sourceWidth, sourceHeight;  // the line of 97 and 1 runs along the pass under test
  int probeX, probeY;             // the destination pixel that shows its sum
  FilterKernel kernel;
  int expected;
};

const MidpointCase kMidpointCases[] = {
    {"horizontal_tiny_lost", 2, 1, 0, 1, MidpointKernel<-80>, 0},
    {"horizontal_tiny_kept", 2, 1, 0, 1, MidpointKernel<-60>, 1},
    {"vertical_tiny_lost", 1, 2, 1, 0, MidpointKernel<-80>, 0},
    {"vertical_tiny_kept", 1, 2, 1, 0, MidpointKernel<-60>, 1},
};

class SumsRoundThroughExtendedPrecision : public testing::TestWithParam<MidpointCase> {};

TEST_P(SumsRoundThroughExtendedPrecision, ThenToSingle) {
  const MidpointCase& c = GetParam();
  auto source = MakeBitmap(c.sourceWidth, c.sourceHeight);
  Fill(*source, [](int x, int y) { return Grey(x + y == 0 ? 97 : 1); });
  for (ResampleEngine engine : {ResampleEngine::Automatic, ResampleEngine::Portable}) {
    auto destination = MakeBitmap(2, 2);
    ResampleFilteredWith(*source, *destination, c.kernel, 1.0f, engine);
    EXPECT_EQ(RedAt(*destination, c.probeX, c.probeY), c.expected);
    auto reference = MakeBitmap(2, 2);
    ReferenceResample(*source, *reference, c.kernel, 1.0f);
    EXPECT_EQ(Pixels(*destination), Pixels(*reference));
  }
}

INSTANTIATE_TEST_SUITE_P(Passes, SumsRoundThroughExtendedPrecision,
                         testing::ValuesIn(kMidpointCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The fast passes against the per-pixel reference, to the byte, on random pictures:
// every filter, growing and shrinking, several source and destination formats.
struct Comparison {
  const char* name;
  TPixelFormat sourceFormat;
  TPixelFormat destinationFormat;
  int maxSide;
};

const Comparison kComparisons[] = {
    {"rgb24_to_rgb24", TPixelFormat::pf24bit, TPixelFormat::pf24bit, 70},
    {"rgb24_to_rgb32", TPixelFormat::pf24bit, TPixelFormat::pf32bit, 50},
    {"rgb24_to_palette8", TPixelFormat::pf24bit, TPixelFormat::pf8bit, 40},
    {"rgb32_to_rgb24", TPixelFormat::pf32bit, TPixelFormat::pf24bit, 50},
    {"device_to_device", TPixelFormat::pfDevice, TPixelFormat::pfDevice, 40},
    {"palette8_to_rgb24", TPixelFormat::pf8bit, TPixelFormat::pf24bit, 40},
    {"rgb15_to_rgb15", TPixelFormat::pf15bit, TPixelFormat::pf15bit, 30},
    {"rgb24_to_palette4", TPixelFormat::pf24bit, TPixelFormat::pf4bit, 30},
    {"rgb24_to_bilevel", TPixelFormat::pf24bit, TPixelFormat::pf1bit, 30},
};

class FastMatchesReference : public testing::TestWithParam<Comparison> {};

TEST_P(FastMatchesReference, OnRandomPicturesWithEveryFilter) {
  const Comparison& setup = GetParam();
  std::mt19937 random(11);
  auto side = [&](int most) { return 1 + static_cast<int>(random() % most); };
  for (int trial = 0; trial < 3 * kFilterCount; ++trial) {
    const FilterEntry& filter = FilterTable[trial % kFilterCount];
    const int sw = side(setup.maxSide), sh = side(setup.maxSide);
    const int dw = side(setup.maxSide), dh = side(setup.maxSide);
    auto source = MakeBitmap(sw, sh, setup.sourceFormat);
    FillRandom(*source, random);
    auto expected = MakeBitmap(dw, dh, setup.destinationFormat);
    ReferenceResample(*source, *expected, filter.Kernel, filter.Support);
    for (ResampleEngine engine : {ResampleEngine::Automatic, ResampleEngine::Portable}) {
      auto destination = MakeBitmap(dw, dh, setup.destinationFormat);
      ResampleFilteredWith(*source, *destination, filter.Kernel, filter.Support, engine);
      const std::string what = std::string(filter.Name) + " " + std::to_string(sw) + "x" +
                               std::to_string(sh) + " -> " + std::to_string(dw) + "x" +
                               std::to_string(dh) +
                               (engine == ResampleEngine::Portable ? " portable" : " vector");
      ASSERT_EQ(destination->PixelFormat(), expected->PixelFormat()) << what;
      ASSERT_EQ(StoredRows(*destination), StoredRows(*expected)) << what;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, FastMatchesReference, testing::ValuesIn(kComparisons),
                         [](const auto& row) { return std::string(row.param.name); });

// Large enough for whole vector blocks and their tails, shrinking by a large factor
// where Lanczos3's tails give tiny weights.
TEST(FastMatchesReferenceLarge, StrongShrinkingAndEnlarging) {
  std::mt19937 random(5);
  struct Case {
    int sw, sh, dw, dh;
  };
  for (Case c : {Case{613, 97, 17, 35}, Case{37, 21, 301, 67}, Case{250, 250, 96, 128}}) {
    auto source = MakeBitmap(c.sw, c.sh);
    FillRandom(*source, random);
    for (const FilterEntry& filter : FilterTable) {
      auto expected = MakeBitmap(c.dw, c.dh);
      ReferenceResample(*source, *expected, filter.Kernel, filter.Support);
      auto destination = MakeBitmap(c.dw, c.dh);
      ResampleFiltered(*source, *destination, filter.Kernel, filter.Support);
      ASSERT_EQ(StoredRows(*destination), StoredRows(*expected))
          << filter.Name << " " << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh;
    }
  }
}

}  // namespace
