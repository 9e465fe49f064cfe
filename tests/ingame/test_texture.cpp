// The texture the renderer uploads: power-of-two sides, and the see-through texels of a
// colour logo taking their opaque neighbours' average colour.
#include <gtest/gtest.h>

#include "ingame/logo_texture.h"
#include "ingame/power_of_two.h"
#include "tests/ingame/ingame_test_support.h"

namespace {

// Checks the two steps that make a texture from a logo: LogoTextureOf, which turns indices and
// palette into RGBA texels, and PowerOfTwoTexture, which resamples the result to sides picked by
// PowerOfTwoSide. Expected texels are computed in the tests from small logos whose indices and
// palette entries are set by hand. The last tests cover one-colour logos and the palette rule that
// tells the two kinds apart.
TEST(PowerOfTwo, SidesRoundUpUnlessTheGapIsOverAnEighth) {
  // The limit is an eighth of the larger power: 56 is 8 short of 64 and goes up, while 55 is 9
  // short and drops to 32. The pairs 112 and 224 sit exactly on the limit too.
  const struct {
    int side, rounded;
  } cases[] = {{1, 1},     {2, 2},     {3, 2},     {16, 16},   {17, 16},  {48, 32},
               {56, 64},   {55, 32},   {60, 64},   {64, 64},   {80, 64},  {96, 64},
               {112, 128}, {128, 128}, {129, 128}, {200, 128}, {224, 256}, {240, 256},
               {256, 256}, {300, 256}};
  for (const auto& c : cases) EXPECT_EQ(PowerOfTwoSide(c.side), c.rounded) << c.side;
}

TEST(PowerOfTwo, TheTextureIsResampledToTheRoundedSides) {
  // Both sides round down here: 96 is 32 short of 128, and 48 is 16 short of 64, each more than an
  // eighth. Columns 0, 1, 2 and 3 then read source columns 0, 2, 3 and 5, with no blending.
  const IndexedLogo logo = TestLogo(96, 48, 0, 0, 255);
  const LookTexture texture = LogoTextureOf(logo, TextureGammaTable(1.0, 1.0));
  const LookTexture rounded = PowerOfTwoTexture(texture);
  ASSERT_EQ(rounded.width, 64);
  ASSERT_EQ(rounded.height, 32);
  ASSERT_EQ(rounded.rgba.size(), 64u * 32 * 4);
  // Each texel is the source texel under its centre: 1.5 source texels a step.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x)
      for (int k = 0; k < 4; ++k)
        ASSERT_EQ(rounded.rgba[(static_cast<size_t>(y) * 64 + x) * 4 + k],
                  texture.rgba[(static_cast<size_t>((y + 0.5) * 1.5) * 96 +
                                static_cast<size_t>((x + 0.5) * 1.5)) * 4 + k])
            << x << ", " << y;
}

struct TexelCase {
  int x, y;
  LookRgb colour;
  int opacity;
};

TEST(LogoTexture, SeeThroughTexelsTakeTheirOpaqueNeighboursAverage) {
  // 4 x 3, identity gamma; S marks see-through:
  //   1 S 2 S
  //   3 4 S S
  //   S 5 S S
  IndexedLogo logo = TestLogo(4, 3, 0, 0, 255);
  logo.indices = {1, 255, 2, 255, 3, 4, 255, 255, 255, 5, 255, 255};
  SetEntry(logo, 1, 10, 100, 200);
  SetEntry(logo, 2, 20, 0, 0);
  SetEntry(logo, 3, 30, 30, 30);
  SetEntry(logo, 4, 41, 0, 255);
  SetEntry(logo, 5, 0, 51, 0);
  const LookTexture texture = LogoTextureOf(logo, TextureGammaTable(1.0, 1.0));
  // Rounds each channel to nearest, with halves going up. For entries 4 and 5 the averages 20.5,
  // 25.5 and 127.5 become 21, 26 and 128, so a version that cuts off the fraction would fail.
  const auto average = [](std::initializer_list<LookRgb> colours) {
    int r = 0, g = 0, b = 0, n = static_cast<int>(colours.size());
    for (const LookRgb& c : colours) r += c.red, g += c.green, b += c.blue;
    return LookRgb{static_cast<uint8_t>(std::lround(double(r) / n)),
                   static_cast<uint8_t>(std::lround(double(g) / n)),
                   static_cast<uint8_t>(std::lround(double(b) / n))};
  };
  const LookRgb c1{10, 100, 200}, c2{20, 0, 0}, c3{30, 30, 30}, c4{41, 0, 255}, c5{0, 51, 0};
  // Diagonal neighbours count, and the edges do not wrap round: the texel at (3, 0) sees entry 2
  // alone, not the first column. Filled texels keep opacity 0, so only their colour changes.
  const TexelCase cases[] = {
      {0, 0, c1, 255},
      {1, 0, average({c1, c2, c3, c4}), 0},
      {3, 0, c2, 0},
      {2, 1, average({c2, c4, c5}), 0},
      {3, 1, c2, 0},
      {0, 2, average({c3, c4, c5}), 0},
      {2, 2, average({c4, c5}), 0},
      {3, 2, LookRgb{0, 0, 0}, 0},  // no opaque neighbour: black, never blue
  };
  for (const TexelCase& c : cases) {
    const uint8_t* texel = &texture.rgba[(static_cast<size_t>(c.y) * 4 + c.x) * 4];
    EXPECT_EQ((LookRgb{texel[0], texel[1], texel[2]}), c.colour) << c.x << ", " << c.y;
    EXPECT_EQ(texel[3], c.opacity) << c.x << ", " << c.y;
  }
}

TEST(LogoTexture, AOneColourLogoIsItsTintAtTheIndexAsOpacity) {
  IndexedLogo logo = TestLogo(16, 16, 255, 120, 24);
  // The logo has 16 x 16 = 256 texels, so each index appears exactly once, at the position equal
  // to its value.
  for (int i = 0; i < 256; ++i) logo.indices[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  const LookTexture texture = LogoTextureOf(logo, TextureGammaTable(2.5, 2.0));
  const uint8_t red = static_cast<uint8_t>(ReferenceGamma(255, 2.5, 2.0));
  const uint8_t green = static_cast<uint8_t>(ReferenceGamma(120, 2.5, 2.0));
  const uint8_t blue = static_cast<uint8_t>(ReferenceGamma(24, 2.5, 2.0));
  for (int i = 0; i < 256; ++i) {
    const uint8_t* texel = &texture.rgba[static_cast<size_t>(i) * 4];
    EXPECT_EQ((LookRgb{texel[0], texel[1], texel[2]}), (LookRgb{red, green, blue})) << i;
    // Index 255 is fully opaque here, the reverse of its meaning in a colour logo.
    EXPECT_EQ(texel[3], i);
  }
}

TEST(LogoTexture, OnlyAFullPaletteWithPureBlueLastIsAColourLogo) {
  IndexedLogo logo = TestLogo(1, 1, 0, 0, 255);
  EXPECT_TRUE(IsColourLogo(logo.palette));
  // Each colour is one step away from pure blue in a single channel, so the test fails if any
  // channel is compared loosely.
  for (const LookRgb other : {LookRgb{0, 0, 254}, LookRgb{1, 0, 255}, LookRgb{0, 1, 255}}) {
    SetEntry(logo, 255, other.red, other.green, other.blue);
    EXPECT_FALSE(IsColourLogo(logo.palette));
  }
  // Pure blue goes back in first, so that the count of 255 is the only reason left for the
  // refusal.
  SetEntry(logo, 255, 0, 0, 255);
  logo.palette.palNumEntries = 255;
  EXPECT_FALSE(IsColourLogo(logo.palette));
}

}  // namespace
