// The texture the renderer uploads: power-of-two sides, and the see-through texels of a
// colour logo taking their opaque neighbours' average colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "ingame/logo_texture.h"
#include "ingame/power_of_two.h"
#include "tests/ingame/ingame_test_support.h"

namespace {

// The gap is measured against the next power of two: 56 is 8 below 64, exactly an eighth, and goes
// up to 64; 55 is 9 below and drops to 32. In the same way 3 is 1 below 4, over the eighth of 0.5,
// and becomes 2.
TEST(PowerOfTwo, SidesRoundUpUnlessTheGapIsOverAnEighth) {
  const struct {
    int side, rounded;
  } cases[] = {{1, 1},     {2, 2},     {3, 2},     {16, 16},   {17, 16},  {48, 32},
               {56, 64},   {55, 32},   {60, 64},   {64, 64},   {80, 64},  {96, 64},
               {112, 128}, {128, 128}, {129, 128}, {200, 128}, {224, 256}, {240, 256},
               {256, 256}, {300, 256}};
  for (const auto& c : cases) EXPECT_EQ(PowerOfTwoSide(c.side), c.rounded) << c.side;
}

// A texture of w x h texels, each from the function of its position.
template <typename Texel>
LookTexture MakeTexture(int w, int h, Texel texel) {
  LookTexture texture{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::array<uint8_t, 4> value = texel(x, y);
      // Texels lie row by row, four bytes each, with opacity last.
      std::copy(value.begin(), value.end(), &texture.rgba[(static_cast<size_t>(y) * w + x) * 4]);
    }
  return texture;
}

// The engine's resize, written here from its description: each new texel averages the
// source texels a quarter and three quarters of the way across it, truncated.
uint8_t FourTexelAverage(const LookTexture& from, int outWidth, int outHeight, int x, int y, int k) {
  // Maps a point inside a new texel to a source index. From 96 to 64, texel 1 reads floor(1.25 *
  // 1.5) = 1 and floor(1.75 * 1.5) = 2. When a side grows, both points may fall on the same source
  // texel. The index stays below the source side because i + 0.75 is below the new side.
  const auto at = [](int i, double quarter, int in, int out) {
    return static_cast<int>(std::floor((i + quarter) * in / out));
  };
  int sum = 0;
  for (const double qy : {0.25, 0.75})
    for (const double qx : {0.25, 0.75})
      sum += from.rgba[(static_cast<size_t>(at(y, qy, from.height, outHeight)) * from.width +
                        at(x, qx, from.width, outWidth)) * 4 + k];
  // Divides once, after summing; truncating each share first would lose more. Two whites and two
  // blacks give 510 / 4 = 127.
  return static_cast<uint8_t>(sum / 4);
}

TEST(PowerOfTwo, EachTexelAveragesFourSourceTexels) {
  const IndexedLogo logo = TestLogo(96, 48, 0, 0, 255);
  const struct {
    // The sizes mix directions: 112 x 80 grows in width and shrinks in height, 24 x 56 does the
    // reverse, so a mix-up of the two axes cannot pass. The side of 3 covers a very small picture.
    int width, height, outWidth, outHeight;
  } sizes[] = {{96, 48, 64, 32}, {112, 80, 128, 64}, {200, 3, 128, 2}, {24, 56, 16, 64}};
  for (const auto& size : sizes) {
    const LookTexture texture = LogoTextureOf(TestLogo(size.width, size.height, 0, 0, 255),
                                              TextureGammaTable(2.0, 2.0));
    const LookTexture rounded = PowerOfTwoTexture(texture);
    // The sides and the byte count are asserted first, since the loops below index by them.
    ASSERT_EQ(rounded.width, size.outWidth) << size.width;
    ASSERT_EQ(rounded.height, size.outHeight) << size.height;
    ASSERT_EQ(rounded.rgba.size(), static_cast<size_t>(size.outWidth) * size.outHeight * 4);
    for (int y = 0; y < rounded.height; ++y)
      for (int x = 0; x < rounded.width; ++x)
        for (int k = 0; k < 4; ++k)
          ASSERT_EQ(rounded.rgba[(static_cast<size_t>(y) * rounded.width + x) * 4 + k],
                    FourTexelAverage(texture, rounded.width, rounded.height, x, y, k))
              << size.width << " x " << size.height << " at " << x << ", " << y;
  }
  EXPECT_EQ(PowerOfTwoTexture(LogoTextureOf(logo, TextureGammaTable(2.5, 2.0))).width, 64);
}

// One-pixel stripes and a checkerboard at one and a half texels a new texel: every new
// texel sees two black and two white ones, so no line is dropped or doubled.
TEST(PowerOfTwo, StripesAndACheckerBecomeEvenGrey) {
  // At this ratio the two sample columns are always neighbours, such as 0 and 1 for texel 0, then
  // 1 and 2 for texel 1, so one is black and the other white.
  const auto stripes = MakeTexture(96, 48, [](int x, int) {
    const uint8_t v = x % 2 ? 255 : 0;
    return std::array<uint8_t, 4>{v, v, v, 255};
  });
  // Opacity carries the pattern here as well, while green stays 0 to show that channels do not
  // mix.
  const auto checker = MakeTexture(96, 48, [](int x, int y) {
    const uint8_t v = (x + y) % 2 ? 255 : 0;
    return std::array<uint8_t, 4>{v, 0, v, v};
  });
  const LookTexture flatStripes = PowerOfTwoTexture(stripes);
  const LookTexture flatChecker = PowerOfTwoTexture(checker);
  ASSERT_EQ(flatStripes.width, 64);
  // One index serves both results because both sources are 96 x 48.
  for (size_t i = 0; i < flatStripes.rgba.size(); i += 4) {
    ASSERT_EQ(flatStripes.rgba[i], 127) << "texel " << i / 4;
    ASSERT_EQ(flatStripes.rgba[i + 3], 255);
    ASSERT_EQ(flatChecker.rgba[i], 127) << "texel " << i / 4;
    ASSERT_EQ(flatChecker.rgba[i + 1], 0);
    ASSERT_EQ(flatChecker.rgba[i + 3], 127) << "opacity too";
  }
}

// One texel's position with the colour and opacity expected there.
struct TexelCase {
  int x, y;
  LookRgb colour;
  int opacity;
};

// Diagonal neighbours count, and those beyond the border do not: the texel at 3, 0 takes colour 2
// alone, without wrapping round to colour 1. Filled texels are not sources for others, so 3, 2
// stays black although the see-through texels beside it receive colours.
TEST(LogoTexture, SeeThroughTexelsTakeTheirOpaqueNeighboursAverage) {
  // 4 x 3, identity gamma; S marks see-through:
  //   1 S 2 S
  //   3 4 S S
  //   S 5 S S
  IndexedLogo logo = TestLogo(4, 3, 0, 0, 255);
  // Index 255 is the see-through one, because the palette ends in pure blue.
  logo.indices = {1, 255, 2, 255, 3, 4, 255, 255, 255, 5, 255, 255};
  SetEntry(logo, 1, 10, 100, 200);
  SetEntry(logo, 2, 20, 0, 0);
  SetEntry(logo, 3, 30, 30, 30);
  // Odd values such as 41 and 51 make truncation visible: at 2, 2 the mean of colours 4 and 5 is
  // 20.5, 25.5, 127.5 and must come out as 20, 25, 127.
  SetEntry(logo, 4, 41, 0, 255);
  SetEntry(logo, 5, 0, 51, 0);
  const LookTexture texture = LogoTextureOf(logo, TextureGammaTable(1.0, 1.0));
  // The engine's average: the sum divided and truncated.
  const auto average = [](std::initializer_list<LookRgb> colours) {
    int r = 0, g = 0, b = 0, n = static_cast<int>(colours.size());
    for (const LookRgb& c : colours) r += c.red, g += c.green, b += c.blue;
    // An empty list would divide by zero, which is why the case without opaque neighbours is
    // written as plain black.
    return LookRgb{static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n),
                   static_cast<uint8_t>(b / n)};
  };
  // Repeats palette entries 1 to 5 set above; the two must be changed together.
  const LookRgb c1{10, 100, 200}, c2{20, 0, 0}, c3{30, 30, 30}, c4{41, 0, 255}, c5{0, 51, 0};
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
  // 16 x 16 gives exactly 256 texels, so each index appears once and the texel number equals its
  // index.
  for (int i = 0; i < 256; ++i) logo.indices[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  const LookTexture texture = LogoTextureOf(logo, TextureGammaTable(2.5, 2.0));
  const uint8_t red = static_cast<uint8_t>(ReferenceGamma(255, 2.5, 2.0));
  const uint8_t green = static_cast<uint8_t>(ReferenceGamma(120, 2.5, 2.0));
  const uint8_t blue = static_cast<uint8_t>(ReferenceGamma(24, 2.5, 2.0));
  for (int i = 0; i < 256; ++i) {
    const uint8_t* texel = &texture.rgba[static_cast<size_t>(i) * 4];
    // The tint is the same at opacity 0 as at 255; only the fourth byte varies.
    EXPECT_EQ((LookRgb{texel[0], texel[1], texel[2]}), (LookRgb{red, green, blue})) << i;
    EXPECT_EQ(texel[3], i);
  }
}

TEST(LogoTexture, OnlyAFullPaletteWithPureBlueLastIsAColourLogo) {
  IndexedLogo logo = TestLogo(1, 1, 0, 0, 255);
  EXPECT_TRUE(IsColourLogo(logo.palette));
  // Each colour is one step from pure blue in a single channel, so any tolerance in the comparison
  // would fail.
  for (const LookRgb other : {LookRgb{0, 0, 254}, LookRgb{1, 0, 255}, LookRgb{0, 1, 255}}) {
    SetEntry(logo, 255, other.red, other.green, other.blue);
    EXPECT_FALSE(IsColourLogo(logo.palette));
  }
  // Blue is put back first, so that the entry count alone decides the last check.
  SetEntry(logo, 255, 0, 0, 255);
  // With 255 entries the last valid index is 254; the blue still stored at 255 must no longer
  // count.
  logo.palette.palNumEntries = 255;
  EXPECT_FALSE(IsColourLogo(logo.palette));
}

}  // namespace
