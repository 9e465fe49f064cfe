/*
 * Resizes small in-memory bitmaps with ResizePicture and checks the size and pixels left in the
 * main picture, both on success and after a refusal. The fixture gives each test a noisy working
 * picture to read from and a flat grey main picture to be replaced. ResizeSizeRefusal is checked
 * on its own at its limits, and it also supplies the messages expected of refused resizes.
 */
#include "resample/resize_command.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/support/bitmap_helpers.h"
#include "platform/sysutils.h"
#include "resample/resample.h"

namespace {

class ResizeCommand : public testing::Test {
 protected:
  void SetUp() override {
    std::mt19937 random(3);
    FillRandom(*working, random);
    Fill(*main, [](int, int) { return Grey(9); });
  }
  std::unique_ptr<TBitmap> working = MakeBitmap(40, 30);
  std::unique_ptr<TBitmap> main = MakeBitmap(40, 30);
  const FilterEntry& bell = FilterTable[kDefaultFilterRow];
};

TEST_F(ResizeCommand, ResizesFromTheWorkingPictureEveryTime) {
  // Had the second call resampled this 64 x 64 result, its pixels would differ from those of the
  // single step into `straight`.
  ResizePicture(*working, *main, "64", "64", bell);
  EXPECT_EQ(main->Width(), 64);
  EXPECT_EQ(main->Height(), 64);
  ResizePicture(*working, *main, "128", "128", bell);
  auto straight = MakeBitmap(40, 30);
  ResizePicture(*working, *straight, "128", "128", bell);
  EXPECT_EQ(Pixels(*main), Pixels(*straight));
}

TEST_F(ResizeCommand, TextsAreConvertedAsTheEntriesHoldThem) {
  // Both hexadecimal prefixes count, and so does a leading blank: $20 is 2 * 16 = 32, 0x10 is 16.
  ResizePicture(*working, *main, " $20", "0x10", bell);
  EXPECT_EQ(main->Width(), 32);
  EXPECT_EQ(main->Height(), 16);
}

// Whatever fails, the main picture stays as it was: a text that is not a number (the
// height is converted first), a size no picture can have (refused before any pixel
// memory is taken), an empty working picture.
TEST_F(ResizeCommand, AFailureLeavesTheMainPictureAsItWas) {
  TBitmap empty;
  const struct {
    const char* name;
    const TBitmap& working;
    const char* width;
    const char* height;
    // Empty where any Exception will do and its text is not compared.
    std::string message;
  } cases[] = {
      {"bad height first", *working, "abc", "12a", "'12a' is not a valid integer value"},
      {"bad width", *working, "", "48", "'' is not a valid integer value"},
      {"too wide", *working, "65536", "16", ResizeSizeRefusal(65536, 16)},
      {"too many pixels", *working, "99999", "99999", ResizeSizeRefusal(99999, 99999)},
      {"too many pixels, sides allowed", *working, "65535", "8193",
       ResizeSizeRefusal(65535, 8193)},
      {"negative", *working, "-16", "16", ResizeSizeRefusal(-16, 16)},
      {"empty working picture", empty, "16", "32", ""},
  };
  // Taken once, as the cases share one main picture: a change made by one also fails those after
  // it.
  const auto before = Pixels(*main);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ResizePicture(c.working, *main, c.width, c.height, bell);
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      if (!c.message.empty()) {
        EXPECT_EQ(e.Message(), c.message);
      }
    }
    EXPECT_EQ(main->Width(), 40);
    EXPECT_EQ(main->Height(), 30);
    EXPECT_EQ(Pixels(*main), before);
  }
}

TEST(ResizeSizeRefusal, NamesTheSizeAndTheLimitsOnlyBeyondThem) {
  EXPECT_EQ(ResizeSizeRefusal(99999, 99999),
            "A picture of 99999 x 99999 pixels cannot be made: each side must be 1 to 65535 "
            "pixels, and the whole at most 268435456 pixels.");
  EXPECT_EQ(ResizeSizeRefusal(65535, 4096), "") << "2^28 - 4096 pixels";
  EXPECT_EQ(ResizeSizeRefusal(16384, 16384), "") << "exactly 2^28 pixels";
  // Both sides are allowed here; the total, 2^28 + 16384, is what exceeds the limit.
  EXPECT_NE(ResizeSizeRefusal(16384, 16385), "");
  EXPECT_NE(ResizeSizeRefusal(0, 16), "");
  EXPECT_EQ(ResizeSizeRefusal(1, 1), "");
}

}  // namespace
