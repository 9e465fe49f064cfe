// The in-game look at one logo pixel per screen pixel: every pixel against the texture
// gamma formula blended over the wall, for colour and one-colour logos.
#include <gtest/gtest.h>

#include <cmath>

#include <string>

#include "ingame/ingame_look.h"
#include "ingame/light_table.h"
#include "ingame/power_of_two.h"
#include "tests/ingame/ingame_test_support.h"

namespace {

struct PixelCase {
  std::string name;
  LookRgb entry255;
  int paletteCount;
  double gamma, texGamma, light;
  LookRgb wall;
  bool powerOfTwo;
  double lightGamma = kDefaultLightGamma;
};

// What the game shows for one pixel, from the logo's kind and the formula.
LookRgb Expected(const IndexedLogo& logo, int index, const PixelCase& c) {
  const auto gamma = [&](int value) { return ReferenceGamma(value, c.gamma, c.texGamma); };
  const int light = ReferenceLight(c.light, c.gamma, c.lightGamma);
  const auto litOver = [&](int colour, int opacity, int wall) {
    return static_cast<uint8_t>(ReferenceLitOver(colour, opacity, wall, light));
  };
  const PALETTEENTRY& e255 = logo.palette.palPalEntry[255];
  const bool colourLogo =
      c.paletteCount == 256 && e255.peRed == 0 && e255.peGreen == 0 && e255.peBlue == 255;
  if (colourLogo) {
    if (index == 255)
      return {litOver(0, 0, c.wall.red), litOver(0, 0, c.wall.green), litOver(0, 0, c.wall.blue)};
    const PALETTEENTRY& e = logo.palette.palPalEntry[index];
    return {litOver(gamma(e.peRed), 255, 0), litOver(gamma(e.peGreen), 255, 0),
            litOver(gamma(e.peBlue), 255, 0)};
  }
  const PALETTEENTRY tint = c.paletteCount == 256 ? e255 : PALETTEENTRY{0, 0, 0, 0};
  return {litOver(gamma(tint.peRed), index, c.wall.red),
          litOver(gamma(tint.peGreen), index, c.wall.green),
          litOver(gamma(tint.peBlue), index, c.wall.blue)};
}

class LookPixels : public ::testing::TestWithParam<PixelCase> {};

TEST_P(LookPixels, EveryPixelIsTheFormulaOverTheWall) {
  const PixelCase& c = GetParam();
  // 64 x 32: a power-of-two size, so that rounding the sides leaves the pixels alone.
  IndexedLogo logo = TestLogo(64, 32, c.entry255.red, c.entry255.green, c.entry255.blue);
  logo.palette.palNumEntries = static_cast<uint16_t>(c.paletteCount);
  for (int i = c.paletteCount; i < 256; ++i) SetEntry(logo, i, 0, 0, 0);
  // Every index appears, see-through ones included.
  for (int i = 0; i < 256; ++i) logo.indices[static_cast<size_t>(i) * 7] = static_cast<uint8_t>(i);
  LookSettings settings;
  settings.gamma = c.gamma;
  settings.texGamma = c.texGamma;
  settings.light = c.light;
  settings.lightGamma = c.lightGamma;
  settings.wall = c.wall;
  settings.powerOfTwo = c.powerOfTwo;

  const LookPicture picture = DrawInGameLook(logo, settings);
  ASSERT_EQ(picture.width, 64);
  ASSERT_EQ(picture.height, 32);
  int wrong = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) {
      const int index = logo.indices[static_cast<size_t>(y) * 64 + x];
      const LookRgb want = Expected(logo, index, c);
      const LookRgb got = picture.At(x, y);
      if (got != want && ++wrong <= 5)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") index " << index << ": got "
                      << int(got.red) << " " << int(got.green) << " " << int(got.blue)
                      << ", want " << int(want.red) << " " << int(want.green) << " "
                      << int(want.blue);
    }
  }
  EXPECT_EQ(wrong, 0);
}

const LookRgb kGrey = kDefaultWall;

INSTANTIATE_TEST_SUITE_P(
    Palettes, LookPixels,
    ::testing::Values(
        PixelCase{"ColourDefaults", {0, 0, 255}, 256, 2.5, 2.0, 1.0, kGrey, false},
        PixelCase{"ColourPlainGamma", {0, 0, 255}, 256, 1.8, 1.8, 1.0, kGrey, false},
        PixelCase{"ColourDarkerGamma", {0, 0, 255}, 256, 1.8, 2.2, 1.0, {40, 90, 200}, false},
        PixelCase{"ColourHalfLight", {0, 0, 255}, 256, 2.5, 2.0, 0.5, kGrey, false},
        PixelCase{"ColourHalfLightDarkGammas", {0, 0, 255}, 256, 1.8, 2.0, 0.5, kGrey, false, 3.0},
        PixelCase{"ColourPowerOfTwo", {0, 0, 255}, 256, 2.5, 2.0, 1.0, kGrey, true},
        PixelCase{"OneColourOrange", {255, 120, 24}, 256, 2.5, 2.0, 1.0, kGrey, false},
        PixelCase{"OneColourAlmostBlue", {0, 0, 254}, 256, 2.5, 2.0, 1.0, kGrey, false},
        PixelCase{"OneColourOnBlackWall", {0, 167, 0}, 256, 3.0, 1.8, 1.0, {0, 0, 0}, false},
        PixelCase{"OneColourDarkLight", {100, 100, 100}, 256, 2.5, 2.0, 0.0, kGrey, false},
        PixelCase{"OneColourDimLight", {100, 200, 100}, 256, 3.0, 2.0, 0.3, kGrey, false, 1.8},
        // A short palette: entry 255 is missing, so black, so a one-colour logo.
        PixelCase{"ShortPalette", {0, 0, 255}, 200, 2.5, 2.0, 1.0, kGrey, false}),
    [](const auto& test) { return test.param.name; });

TEST(LookPixels, AFlatLogoStaysFlatAtEveryDistanceAndRounding) {
  const IndexedLogo logo = OneColourWithHoles(96, 48, {200, 30, 90}, [](int, int) { return false; });
  const LookRgb want{static_cast<uint8_t>(ReferenceGamma(200, 2.5, 2.0)),
                     static_cast<uint8_t>(ReferenceGamma(30, 2.5, 2.0)),
                     static_cast<uint8_t>(ReferenceGamma(90, 2.5, 2.0))};
  for (const bool powerOfTwo : {false, true}) {
    for (const double distance : {0.0, 16.0, 64.0, 320.0, 700.0, 1280.0, 3000.0, 8192.0}) {
      LookSettings settings;
      settings.distance = distance;
      settings.powerOfTwo = powerOfTwo;
      const LookPicture picture = DrawInGameLook(logo, settings);
      for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
          ASSERT_EQ(picture.At(x, y), want) << "distance " << distance << " pot " << powerOfTwo
                                            << " at (" << x << ", " << y << ")";
    }
  }
}

TEST(LookPixels, TheScreenSizeFollowsTheDistance) {
  const IndexedLogo logo = TestLogo(96, 64, 0, 0, 255);
  const struct {
    double distance;
    int width, height;
  } cases[] = {{0, 96, 64},    {640, 96, 64},   {1280, 48, 32}, {2560, 24, 16},
               {8192, 8, 5},   {320, 192, 128}, {160, 384, 256}, {64, 960, 640},
               // Nearer still, the screen shows the middle of the logo.
               {32, 1280, 960}, {16, 1280, 960}, {1, 1280, 960}};
  for (const auto& c : cases) {
    LookSettings settings;
    settings.distance = c.distance;
    const LookPicture picture = DrawInGameLook(logo, settings);
    EXPECT_EQ(picture.width, c.width) << c.distance;
    EXPECT_EQ(picture.height, c.height) << c.distance;
    EXPECT_EQ(picture.rgb.size(), static_cast<size_t>(c.width) * c.height * 3);
  }
}

// A margin puts wall around the picture and leaves the picture itself as it was, on a
// flat wall and on the block wall (whose pattern does not move).
TEST(LookPixels, AMarginIsWallAroundTheUnchangedPicture) {
  const IndexedLogo logo = TestLogo(32, 16, 0, 0, 255);
  for (const WallPattern pattern : {WallPattern::Flat, WallPattern::Blocks}) {
    LookSettings plain;
    plain.wallPattern = pattern;
    plain.light = 0.8;
    LookSettings framed = plain;
    framed.margin = 10;
    const LookPicture inner = DrawInGameLook(logo, plain);
    const LookPicture outer = DrawInGameLook(logo, framed);
    ASSERT_EQ(outer.width, inner.width + 20);
    ASSERT_EQ(outer.height, inner.height + 20);
    for (int y = 0; y < inner.height; ++y)
      for (int x = 0; x < inner.width; ++x) ASSERT_EQ(outer.At(x + 10, y + 10), inner.At(x, y));
    if (pattern == WallPattern::Flat) {
      const uint8_t lit = static_cast<uint8_t>(
          ReferenceLitOver(0, 0, 128, ReferenceLight(0.8, kDefaultGamma, kDefaultLightGamma)));
      EXPECT_EQ(outer.At(0, 0), (LookRgb{lit, lit, lit}));
      EXPECT_EQ(outer.At(outer.width - 1, outer.height - 1), (LookRgb{lit, lit, lit}));
    }
  }
}

TEST(LookPixels, TheLightPassesThroughTheEnginesTable) {
  for (const double gamma : {1.8, 2.2, 2.5, 3.0})
    for (const double lightGamma : {1.8, 2.5, 3.0}) {
      int last = -1;
      for (int step = 0; step <= 100; ++step) {
        const double light = step / 100.0;
        const int level = LightLevel(light, gamma, lightGamma);
        ASSERT_EQ(level, ReferenceLight(light, gamma, lightGamma)) << light;
        ASSERT_GE(level, last) << "never darker for more light";
        // About light ^ (lightGamma / gamma), the truncations aside.
        ASSERT_NEAR(level, 255 * std::pow(light, lightGamma / gamma), 2.5) << light;
        last = level;
      }
      EXPECT_EQ(LightLevel(1.0, gamma, lightGamma), 255) << "full light changes nothing";
      EXPECT_EQ(LightLevel(0.0, gamma, lightGamma), 0);
    }
  // At the defaults the light is plain; a higher light gamma darkens the half light.
  EXPECT_NEAR(LightLevel(0.5, 2.5, 2.5), 127.5, 1);
  EXPECT_LT(LightLevel(0.5, 2.5, 3.0), LightLevel(0.5, 2.5, 2.5));
}

// Up close the screen shows the middle of the scene: a logo red on its left half and blue
// on its right is red on the screen's left and blue on its right, split in the middle.
TEST(LookPixels, NearerThanTheScreenShowsTheMiddle) {
  IndexedLogo logo = TestLogo(64, 48, 0, 0, 255);
  SetEntry(logo, 1, 255, 0, 0);
  SetEntry(logo, 2, 0, 0, 255);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) logo.indices[static_cast<size_t>(y) * 64 + x] = x < 32 ? 1 : 2;
  for (const int margin : {0, 100}) {
    LookSettings settings;
    settings.distance = 16;  // 40 screen pixels a logo pixel: 2560 x 1920 on screen
    settings.margin = margin;
    const LookPicture picture = DrawInGameLook(logo, settings);
    ASSERT_EQ(picture.width, kScreenWidth);
    ASSERT_EQ(picture.height, kScreenHeight);
    const LookRgb red{255, 0, 0}, blue{0, 0, 255};
    for (const int y : {0, 480, 959}) {
      EXPECT_EQ(picture.At(0, y), red) << margin;
      EXPECT_EQ(picture.At(619, y), red) << margin;
      EXPECT_EQ(picture.At(660, y), blue) << margin;
      EXPECT_EQ(picture.At(1279, y), blue) << margin;
      EXPECT_EQ(picture.At(639, y).red, picture.At(640, y).blue) << "split in the middle";
    }
    // A smaller view, as the window's, is the middle of the screen's picture.
    settings.viewWidth = 320;
    settings.viewHeight = 307;
    const LookPicture view = DrawInGameLook(logo, settings);
    ASSERT_EQ(view.width, 320);
    ASSERT_EQ(view.height, 307);
    for (int y = 0; y < view.height; ++y)
      for (int x = 0; x < view.width; ++x)
        ASSERT_EQ(view.At(x, y), picture.At(x + 480, y + 326)) << x << ", " << y;
  }
}

}  // namespace
