/*
 * Checks how ResizePicture turns two size texts into a resized destination, and what state a
 * failure leaves behind. The tests pin its order of work: height text, new height, width text, new
 * width, then resampling. A failure keeps whatever was set before it, with no rollback.
 */
#include "resample/resize_command.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/support/bitmap_helpers.h"
#include "platform/sysutils.h"
#include "resample/resample.h"

namespace {

class ResizeCommand : public testing::Test {
 protected:
  void SetUp() override {
    std::mt19937 random(3);
    FillRandom(*working, random);
    // Flat grey differs from the random working picture, so pixels written by mistake show up.
    Fill(*main, [](int, int) { return Grey(9); });
  }
  std::unique_ptr<TBitmap> working = MakeBitmap(40, 30);
  std::unique_ptr<TBitmap> main = MakeBitmap(40, 30);
  const FilterEntry& bell = FilterTable[kDefaultFilterRow];
};

TEST_F(ResizeCommand, ResizesFromTheWorkingPictureEveryTime) {
  ResizePicture(*working, *main, "64", "64", bell);
  EXPECT_EQ(main->Width(), 64);
  EXPECT_EQ(main->Height(), 64);
  ResizePicture(*working, *main, "128", "128", bell);
  // This destination never held the 64 x 64 result. Had the second resize started from that
  // result, the pixels would differ.
  auto straight = MakeBitmap(40, 30);
  ResizePicture(*working, *straight, "128", "128", bell);
  EXPECT_EQ(Pixels(*main), Pixels(*straight));
}

TEST_F(ResizeCommand, TextsAreConvertedAsTheEntriesHoldThem) {
  // Both hexadecimal prefixes are accepted, and so is a leading space: $20 is 32, 0x10 is 16.
  ResizePicture(*working, *main, " $20", "0x10", bell);
  EXPECT_EQ(main->Width(), 32);
  EXPECT_EQ(main->Height(), 16);
}

TEST_F(ResizeCommand, BadHeightTextLeavesThePictureUnchanged) {
  const auto before = Pixels(*main);
  try {
    // Both texts are bad, so an error naming 12a proves that the height is converted first.
    ResizePicture(*working, *main, "abc", "12a", bell);
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'12a' is not a valid integer value");
  }
  EXPECT_EQ(main->Width(), 40);
  EXPECT_EQ(main->Height(), 30);
  EXPECT_EQ(Pixels(*main), before);
}

TEST_F(ResizeCommand, BadWidthTextComesAfterTheNewHeight) {
  try {
    ResizePicture(*working, *main, "", "48", bell);
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'' is not a valid integer value");
  }
  EXPECT_EQ(main->Width(), 40);
  EXPECT_EQ(main->Height(), 48);
}

TEST_F(ResizeCommand, EmptyWorkingPictureFailsWithTheNewSizeSet) {
  TBitmap empty;
  EXPECT_THROW(ResizePicture(empty, *main, "16", "32", bell), Exception);
  EXPECT_EQ(main->Width(), 16);
  EXPECT_EQ(main->Height(), 32);
}

}  // namespace
