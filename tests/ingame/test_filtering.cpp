// The look from farther away (mipmaps, trilinear filtering), the wall, and the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ingame/ingame_look.h"
#include "ingame/player_outline.h"
#include "tests/ingame/ingame_test_support.h"

namespace {

TEST(Filtering, SeeThroughHolesShowNoBlueOrBlackFringe) {
  // Yellow with see-through holes (2 x 2 squares and a one-pixel line, each see-through
  // pixel beside an opaque one) over a grey wall: filtering may only mix yellow and grey,
  // so red and green never drop below the wall nor blue rise above it.
  // (No square in the logo's corners: a see-through texel there has no opaque neighbour
  // inside the logo, stays black, and the texture's wrap blends it in at the edge.)
  const IndexedLogo logo = OneColourWithHoles(64, 64, {255, 255, 0}, [](int x, int y) {
    return (x >= 2 && y >= 2 && x % 6 < 2 && y % 5 < 2) || x == 40;
  });
  for (const bool powerOfTwo : {false, true}) {
    for (const double distance : {0.0, 64.0, 300.0, 900.0, 1500.0, 2600.0, 6000.0}) {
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
  settings.gamma = settings.texGamma = 2.0;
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

// Nearer than one logo pixel a screen pixel the logo is magnified bilinearly, and the
// texture wraps at its edges as the engine's does: the first screen column blends the
// logo's first column with its last.
TEST(Filtering, UpCloseTheLogoIsMagnifiedBilinearlyAndWrapsAtItsEdges) {
  IndexedLogo logo = TestLogo(4, 2, 0, 0, 255);
  logo.indices = {1, 2, 3, 4, 5, 6, 7, 8};
  const int colours[9][3] = {{}, {255, 0, 0}, {200, 40, 10}, {90, 90, 90}, {0, 0, 255},
                             {250, 10, 0}, {0, 255, 0}, {60, 0, 180}, {0, 30, 240}};
  for (int i = 1; i <= 8; ++i) SetEntry(logo, i, colours[i][0], colours[i][1], colours[i][2]);
  LookSettings settings;
  settings.distance = 160;  // 4 screen pixels a logo pixel
  const LookPicture picture = DrawInGameLook(logo, settings);
  ASSERT_EQ(picture.width, 16);
  ASSERT_EQ(picture.height, 8);
  const auto texel = [&](int x, int y, int k) {
    const int wrappedX = (x % 4 + 4) % 4, wrappedY = (y % 2 + 2) % 2;
    return ReferenceGamma(colours[logo.indices[static_cast<size_t>(wrappedY * 4 + wrappedX)]][k],
                          2.5, 2.0);
  };
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      // The pixel's centre in texels, less half a texel: REPEAT past either edge.
      const double u = (x + 0.5) / 4 - 0.5, v = (y + 0.5) / 4 - 0.5;
      const int u0 = static_cast<int>(std::floor(u)), v0 = static_cast<int>(std::floor(v));
      const double fu = u - u0, fv = v - v0;
      const LookRgb got = picture.At(x, y);
      const int channels[3] = {got.red, got.green, got.blue};
      for (int k = 0; k < 3; ++k) {
        const double top = texel(u0, v0, k) * (1 - fu) + texel(u0 + 1, v0, k) * fu;
        const double bottom = texel(u0, v0 + 1, k) * (1 - fu) + texel(u0 + 1, v0 + 1, k) * fu;
        ASSERT_EQ(channels[k], static_cast<int>(std::floor(top * (1 - fv) + bottom * fv + 0.5)))
            << x << ", " << y << " channel " << k;
      }
    }
  EXPECT_GT(picture.At(0, 2).blue, 0) << "the last column's blue wraps into the first";
  EXPECT_GT(picture.At(15, 2).red, 0) << "and the first column's red into the last";
}

}  // namespace
