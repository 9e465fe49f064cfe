// The look from farther away (mipmaps, trilinear filtering), the wall, and the player.
#include <gtest/gtest.h>

#include <algorithm>

#include "ingame/ingame_look.h"
#include "ingame/player_outline.h"
#include "tests/ingame/ingame_test_support.h"

namespace {

TEST(Filtering, SeeThroughHolesShowNoBlueOrBlackFringe) {
  // Yellow with see-through holes (2 x 2 squares and a one-pixel line, each see-through
  // pixel beside an opaque one) over a grey wall: filtering may only mix yellow and grey,
  // so red and green never drop below the wall nor blue rise above it.
  const IndexedLogo logo = OneColourWithHoles(64, 64, {255, 255, 0}, [](int x, int y) {
    return (x % 6 < 2 && y % 5 < 2) || x == 40;
  });
  for (const bool powerOfTwo : {false, true}) {
    for (const double distance : {0.0, 900.0, 1500.0, 2600.0, 6000.0}) {
      LookSettings settings;
      settings.distance = distance;
      settings.powerOfTwo = powerOfTwo;
      const LookPicture picture = DrawInGameLook(logo, settings);
      for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
          const LookRgb p = picture.At(x, y);
          ASSERT_GE(p.red, 128) << distance << " (" << x << ", " << y << ")";
          ASSERT_GE(p.green, 128) << distance << " (" << x << ", " << y << ")";
          ASSERT_LE(p.blue, 128) << distance << " (" << x << ", " << y << ")";
        }
      }
    }
  }
}

TEST(Filtering, FarAwayACheckerboardBecomesItsAverage) {
  // Black and white one-pixel squares, identity gamma: at a quarter size and below, the
  // mipmaps give the mean grey; at full size the squares stay.
  IndexedLogo logo = TestLogo(64, 64, 0, 0, 255);
  SetEntry(logo, 0, 0, 0, 0);
  SetEntry(logo, 1, 255, 255, 255);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) logo.indices[static_cast<size_t>(y) * 64 + x] = (x + y) % 2;
  LookSettings settings;
  settings.gamma = settings.texGamma = 1.0;
  const LookPicture near = DrawInGameLook(logo, settings);
  EXPECT_EQ(near.At(0, 0), (LookRgb{0, 0, 0}));
  EXPECT_EQ(near.At(1, 0), (LookRgb{255, 255, 255}));
  for (const double distance : {2560.0, 5000.0, 8192.0}) {
    settings.distance = distance;
    const LookPicture far = DrawInGameLook(logo, settings);
    for (int y = 0; y < far.height; ++y)
      for (int x = 0; x < far.width; ++x) {
        const LookRgb p = far.At(x, y);
        ASSERT_NEAR(p.red, 128, 1) << distance << " (" << x << ", " << y << ")";
        ASSERT_EQ(p.red, p.green);
        ASSERT_EQ(p.red, p.blue);
      }
  }
}

TEST(Filtering, TheBlockWallIsFixedVariedAndLitWithTheLogo) {
  const IndexedLogo logo = OneColourWithHoles(128, 96, {0, 0, 0}, [](int, int) { return true; });
  LookSettings settings;
  settings.wallPattern = WallPattern::Blocks;
  const LookPicture first = DrawInGameLook(logo, settings);
  EXPECT_EQ(first.rgb, DrawInGameLook(logo, settings).rgb) << "the same wall every time";
  const auto [darkest, lightest] = std::minmax_element(first.rgb.begin(), first.rgb.end());
  EXPECT_LT(*darkest, 100) << "mortar joints";
  EXPECT_GT(*lightest, 128) << "blocks lighter than the wall colour";
  settings.light = 0.0;
  const LookPicture dark = DrawInGameLook(logo, settings);
  EXPECT_TRUE(std::all_of(dark.rgb.begin(), dark.rgb.end(), [](uint8_t v) { return v == 0; }));
}

TEST(Filtering, ThePlayerStandsBesideTheLogoSeventyTwoUnitsTall) {
  const IndexedLogo logo = TestLogo(32, 32, 0, 0, 255);
  for (const double distance : {0.0, 1280.0}) {
    LookSettings settings;
    settings.distance = distance;
    settings.playerOutline = true;
    const double scale = ScreenScale(settings);
    const LookPicture picture = DrawInGameLook(logo, settings);
    EXPECT_EQ(picture.height, std::lround(kPlayerHeight * scale));
    int top = picture.height, bottom = -1, left = picture.width;
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x)
        if (picture.At(x, y) == kPlayerOutlineColour) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
          left = std::min(left, x);
        }
    EXPECT_EQ(bottom, picture.height - 1) << "feet on the floor";
    EXPECT_NEAR(bottom - top + 1, kPlayerHeight * scale, 1);
    EXPECT_GE(left, std::lround((32 + kPlayerGap) * scale)) << "beside the logo, not on it";
    settings.playerOutline = false;
    EXPECT_EQ(DrawInGameLook(logo, settings).height, std::lround(32 * scale));
  }
}

}  // namespace
