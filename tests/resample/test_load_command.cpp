// LoadPicture: one read of the file, the main picture a copy of the working one (a
// 1-bit one made 8 bits), the hint passed on, and nothing changed by a refused file.
#include <gtest/gtest.h>

#include <string>

#include "resample/load_command.h"
#include "platform/sysutils.h"
#include "tests/support/bitmap_helpers.h"

namespace {

TEST(LoadPicture, TheMainPictureIsACopyOfTheWorkingPicture) {
  // Only the 1-bit row expects different formats for the two pictures; in the others the main
  // picture keeps the working one's format.
  const struct {
    const char* file;
    TPixelFormat working, main;
    TAlphaFormat alpha;
  } cases[] = {
      {"bmpsuite/g/pal1.bmp", TPixelFormat::pf1bit, TPixelFormat::pf8bit, TAlphaFormat::afIgnored},
      {"bmpsuite/g/rgb24.bmp", TPixelFormat::pf24bit, TPixelFormat::pf24bit, TAlphaFormat::afIgnored},
      {"pictures/png/rgba.png", TPixelFormat::pf32bit, TPixelFormat::pf32bit, TAlphaFormat::afDefined},
      {"pictures/gif/opaque.gif", TPixelFormat::pf32bit, TPixelFormat::pf32bit, TAlphaFormat::afIgnored},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // New bitmaps for each row, so no format carries over from the case before.
    TBitmap main, working;
    LoadPicture(TestData(c.file), main, working);
    EXPECT_EQ(working.PixelFormat(), c.working);
    EXPECT_EQ(main.PixelFormat(), c.main);
    EXPECT_EQ(main.AlphaFormat(), c.alpha);
    EXPECT_EQ(working.AlphaFormat(), c.alpha);
    // Different handles show two separate images. The colours are then compared as the canvas
    // reads them, which works across 1 and 8 bits.
    EXPECT_NE(main.Handle(), working.Handle());
    EXPECT_EQ(Pixels(main), Pixels(working));
  }
}

TEST(LoadPicture, TheHintScalesAJpegDown) {
  TBitmap main, working;
  LoadPicture(TestData("pictures/jpeg/scaling.jpg"), main, working, std::nullopt, 25, 18);
  // A quarter of 203 is 50.75, rounded up to 51. The result is larger than the hint of 25 by 18,
  // which is no exact target size.
  EXPECT_EQ(working.Width(), 51);
  EXPECT_EQ(working.Height(), 38);
  EXPECT_EQ(main.Width(), 51);
  // Without a hint the same bitmaps get the full width again.
  LoadPicture(TestData("pictures/jpeg/scaling.jpg"), main, working);
  EXPECT_EQ(working.Width(), 203);
}

TEST(LoadPicture, ARefusedFileChangesNeitherPicture) {
  TBitmap main, working;
  LoadPicture(TestData("pictures/png/rgb.png"), main, working);
  const HBITMAP mainBefore = main.Handle(), workingBefore = working.Handle();
  // One file fails while it is decoded, the other when it is opened; both must leave the handles
  // taken above in place.
  EXPECT_THROW(LoadPicture(TestData("pictures/png/truncated.png"), main, working), EInvalidGraphic);
  EXPECT_THROW(LoadPicture(TestData("pictures/png/none.png"), main, working), EFOpenError);
  EXPECT_EQ(main.Handle(), mainBefore);
  EXPECT_EQ(working.Handle(), workingBefore);
}

}  // namespace
