// The Exif orientation of JPEG files: read from the APP1 block, and the picture turned
// upright by it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "picture_formats/exif_orientation.h"
#include "picture_formats/picture_files.h"
#include "tests/picture_formats/test_patterns.h"
#include "tests/support/bitmap_helpers.h"
#include "tests/support/exif_block.h"

namespace {

TEST(ExifOrientation, ReadsTheOrientationTagInEitherByteOrder) {
  EXPECT_EQ(ExifOrientation(ExifBlock(false, 0x0112, 3, 6)), 6);
  EXPECT_EQ(ExifOrientation(ExifBlock(true, 0x0112, 3, 8)), 8);
  EXPECT_EQ(ExifOrientation(ExifBlock(false, 0x0110, 3, 6)), 1);  // another tag
  EXPECT_EQ(ExifOrientation(ExifBlock(false, 0x0112, 4, 6)), 1);  // not a 16-bit value
  EXPECT_EQ(ExifOrientation(ExifBlock(false, 0x0112, 3, 9)), 1);  // no such orientation
  std::vector<uint8_t> cut = ExifBlock(false, 0x0112, 3, 6);
  cut.resize(cut.size() - 10);  // the entry runs past the block
  EXPECT_EQ(ExifOrientation(cut), 1);
  std::vector<uint8_t> notExif = ExifBlock(false, 0x0112, 3, 6);
  notExif[0] = 'X';
  EXPECT_EQ(ExifOrientation(notExif), 1);
  EXPECT_EQ(ExifOrientation({}), 1);
}

// A 3 x 2 picture of labelled pixels, turned as each orientation's definition says
// ("row 0 is the visual ..., column 0 the visual ..."), read back row by row.
TEST(ExifOrientation, TurnsThePictureAsEachOrientationDefines) {
  const struct {
    int orientation;
    int width, height;
    const char* rows;
  } cases[] = {
      {1, 3, 2, "abc" "def"}, {2, 3, 2, "cba" "fed"}, {3, 3, 2, "fed" "cba"},
      {4, 3, 2, "def" "abc"}, {5, 2, 3, "ad" "be" "cf"}, {6, 2, 3, "da" "eb" "fc"},
      {7, 2, 3, "fc" "eb" "da"}, {8, 2, 3, "cf" "be" "ad"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    auto bitmap = MakeBitmap(3, 2, TPixelFormat::pf32bit);
    bitmap->SetAlphaFormat(TAlphaFormat::afDefined);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) bitmap->ScanLine(y)[4 * x] = static_cast<uint8_t>("abcdef"[y * 3 + x]);
    ApplyOrientation(*bitmap, c.orientation);
    ASSERT_EQ(bitmap->Width(), c.width);
    ASSERT_EQ(bitmap->Height(), c.height);
    EXPECT_EQ(bitmap->AlphaFormat(), TAlphaFormat::afDefined);
    std::string rows;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) rows += static_cast<char>(bitmap->ScanLine(y)[4 * x]);
    EXPECT_EQ(rows, c.rows);
  }
}

// A phone photo: stored as the sensor saw it (24 x 16), orientation 6, shown upright.
TEST(ExifOrientation, AJpegComesOutUpright) {
  using namespace test_patterns;
  TBitmap bitmap;
  LoadPictureFile(TestData("pictures/jpeg/exif-rotated.jpg"), bitmap);
  ASSERT_EQ(bitmap.Width(), kHeight);
  ASSERT_EQ(bitmap.Height(), kWidth);
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) {
      const Bgra want = Colour(y, kHeight - 1 - x);  // row 0 is the right side
      const uint8_t* p = bitmap.ScanLine(y) + 4 * x;
      EXPECT_LE(std::abs(p[0] - want.b) + std::abs(p[1] - want.g) + std::abs(p[2] - want.r), 9)
          << x << ", " << y;
    }
}

}  // namespace
