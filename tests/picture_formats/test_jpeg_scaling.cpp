// The JPEG decoder's scale-down for a resize hint: the largest of 1/2, 1/4 and 1/8 that
// keeps both decoded sides at least twice the hint's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "picture_formats/jpeg_decoder.h"
#include "picture_formats/picture_files.h"
#include "tests/picture_formats/test_patterns.h"
#include "tests/support/bitmap_helpers.h"

namespace {

using test_patterns::kScalingHeight;
using test_patterns::kScalingWidth;

TEST(JpegScaling, TheLargestScaleDownThatKeepsTwiceTheHint) {
  // scaling.jpg is 203 x 149; each scale rounds its sides up.
  const struct {
    int hintWidth, hintHeight;
    int width, height;  // decoded
  } cases[] = {
      {0, 0, 203, 149},    {96, 128, 203, 149}, {0, 50, 203, 149},  {50, 0, 203, 149},
      {52, 37, 203, 149},  {51, 37, 102, 75},   {50, 37, 102, 75},  {51, 38, 203, 149},
      {26, 19, 102, 75},   {25, 19, 51, 38},    {25, 18, 51, 38},   {14, 9, 51, 38},
      {13, 9, 26, 19},     {1, 1, 26, 19},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.hintWidth) + " x " + std::to_string(c.hintHeight));
    TBitmap bitmap;
    LoadPictureFile(TestData("pictures/jpeg/scaling.jpg"), bitmap, c.hintWidth, c.hintHeight);
    EXPECT_EQ(bitmap.Width(), c.width);
    EXPECT_EQ(bitmap.Height(), c.height);
    if (bitmap.Width() < kScalingWidth) {  // scaled down: never below twice the hint
      EXPECT_GE(bitmap.Width(), 2 * c.hintWidth);
      EXPECT_GE(bitmap.Height(), 2 * c.hintHeight);
    }
    // The picture is red = x, green = y at full size: a scaled pixel shows the mean of
    // the block of scale x scale pixels it stands for (the last, cut block aside).
    const int scale = (kScalingWidth + c.width - 1) / c.width;
    ASSERT_EQ((kScalingHeight + scale - 1) / scale, c.height);
    for (int y = 0; y + 1 < bitmap.Height(); y += 5)
      for (int x = 0; x + 1 < bitmap.Width(); x += 5) {
        const uint8_t* p = bitmap.ScanLine(y) + 4 * x;
        const double middleX = x * scale + (scale - 1) / 2.0, middleY = y * scale + (scale - 1) / 2.0;
        EXPECT_LE(std::abs(p[2] - middleX), 4) << x << ", " << y;
        EXPECT_LE(std::abs(p[1] - middleY), 4) << x << ", " << y;
      }
  }
}

TEST(JpegScaling, DenominatorForAPhoneSizedPicture) {
  const struct {
    int width, height, hintWidth, hintHeight, denominator;
  } cases[] = {
      {4000, 3000, 96, 128, 8}, {4000, 3000, 250, 187, 8}, {4000, 3000, 251, 187, 4},
      {4000, 3000, 250, 188, 4},
      {4000, 3000, 1000, 750, 2}, {4000, 3000, 1001, 750, 1}, {4000, 3000, 0, 0, 1},
      {1, 1, 1, 1, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(JpegScaleDenominator(c.width, c.height, c.hintWidth, c.hintHeight), c.denominator)
        << c.width << " x " << c.height << " for " << c.hintWidth << " x " << c.hintHeight;
}

}  // namespace
