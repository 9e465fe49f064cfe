// One-colour logos: opacity from brightness or from the picture's own opacity, the grey
// ramp and the tint, and the tint kept off pure blue.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "decal/menu_logo.h"
#include "decal/mono_logo.h"
#include "tests/support/bitmap_helpers.h"

namespace {

// Checks the whole palette of a one-colour logo: entries 0 to 254 must be the grey ramp, so entry
// 100 is (100, 100, 100), and entry 255 must hold the tint in place of white. An ASSERT failing in
// here ends only this helper, and the calling test goes on.
void ExpectOneColourPalette(const IndexedLogo& logo, LogoTint tint) {
  ASSERT_EQ(logo.palette.palNumEntries, 256);
  for (int i = 0; i < 255; ++i) {
    const PALETTEENTRY& e = logo.palette.palPalEntry[i];
    ASSERT_TRUE(e.peRed == i && e.peGreen == i && e.peBlue == i) << "entry " << i;
  }
  const PALETTEENTRY& last = logo.palette.palPalEntry[255];
  EXPECT_EQ((LogoTint{last.peRed, last.peGreen, last.peBlue}), tint);
}

TEST(OneColourLogo, OpacityIsTheBrightnessAtEveryDepth) {
  // With x up to 5 and y up to 3, red runs 0 to 200, green 7 to 187 and blue 255 down to 105, so
  // no cast wraps. The channels vary differently, which lets swapped channels show up as wrong
  // brightness.
  const auto colour = [](int x, int y) {
    return RGBColor(static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 60 + 7),
                    static_cast<uint8_t>(255 - x * 30));
  };
  for (const TPixelFormat format : {TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
    auto picture = MakeBitmap(6, 4, format);
    Fill(*picture, colour);
    const IndexedLogo logo = OneColourLogoOf(*picture, kMenuTints[1].tint);
    ASSERT_EQ(logo.width, 6);
    ASSERT_EQ(logo.height, 4);
    ExpectOneColourPalette(logo, {225, 180, 24});
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) {
        const auto c = static_cast<uint32_t>(colour(x, y));
        // The weights add up to 1000 and red is the low byte of the colour. At (1, 1) the colour
        // is (40, 67, 225): 11960 + 39329 + 25650 = 76939, so 76.939, and the index must be 77.
        const double luma =
            (299 * (c & 0xFF) + 587 * ((c >> 8) & 0xFF) + 114 * ((c >> 16) & 0xFF)) / 1000.0;
        ASSERT_EQ(logo.indices[static_cast<size_t>(y) * 6 + x], std::lround(luma))
            << x << ", " << y;
      }
  }
  // An 8-bit picture of the halftone palette: white stays opaque, black see-through.
  auto eight = MakeBitmap(2, 1, TPixelFormat::pf8bit);
  eight->Canvas().SetPixel(0, 0, RGBColor(255, 255, 255));
  eight->Canvas().SetPixel(1, 0, RGBColor(0, 0, 0));
  const IndexedLogo logo = OneColourLogoOf(*eight, kMenuTints[0].tint);
  EXPECT_EQ(logo.indices, (std::vector<uint8_t>{255, 0}));
}

TEST(OneColourLogo, APictureWithItsOwnOpacityGivesThatOpacity) {
  auto picture = MakeBitmap(16, 1, TPixelFormat::pf32bit);
  // Marks the fourth byte of each pixel as opacity, which makes the conversion take that byte
  // instead of the brightness.
  picture->SetAlphaFormat(TAlphaFormat::afDefined);
  uint8_t* row = picture->ScanLine(0);
  for (int x = 0; x < 16; ++x) {
    row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = 255;  // white: brightness would say 255
    // 17 steps evenly over the full range: x = 0 gives 0 and x = 15 gives 255, so both ends are
    // covered.
    row[4 * x + 3] = static_cast<uint8_t>(x * 17);
  }
  const IndexedLogo logo = OneColourLogoOf(*picture, kMenuTints[4].tint);
  ExpectOneColourPalette(logo, {0, 167, 0});
  for (int x = 0; x < 16; ++x) EXPECT_EQ(logo.indices[static_cast<size_t>(x)], x * 17);
}

TEST(OneColourLogo, PureBlueMovesOffBlueAndWordsNameTheKinds) {
  // Just the exact pure blue is moved, by one step. With green at 60 the tint is stored unchanged,
  // although its blue is also 255.
  EXPECT_EQ(StoredTint({0, 0, 255}), (LogoTint{0, 0, 254}));
  EXPECT_EQ(StoredTint({0, 60, 255}), (LogoTint{0, 60, 255}));
  auto picture = MakeBitmap(1, 1);
  // The conversion must apply the same rule by itself: the caller passes pure blue and finds 254
  // in the last entry. The picture's pixels play no part in this check.
  ExpectOneColourPalette(OneColourLogoOf(*picture, {0, 0, 255}), {0, 0, 254});
  // Kind names match in capitals too, while an unlisted spelling gives no kind instead of a
  // default one.
  EXPECT_EQ(LogoKindNamed("MONO"), LogoKind::OneColour);
  EXPECT_EQ(LogoKindNamed("colour"), LogoKind::Colour);
  EXPECT_EQ(LogoKindNamed("color"), std::nullopt);
}

}  // namespace

namespace {

// Builds a logo from a level function, row by row from y = 0, so the level of (x, y) lands at
// index y * width + x. The palette is left as IndexedLogo creates it, since these tests look only
// at the palette of the result.
IndexedLogo Levels(int width, int height, const std::function<uint8_t(int, int)>& level) {
  IndexedLogo logo;
  logo.width = width;
  logo.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) logo.indices.push_back(level(x, y));
  return logo;
}

TEST(MenuLogo, TheLogoFillsTheSquareKeepingItsShapeTheRestSeeThrough) {
  const struct {
    int width, height;
    // The longer side becomes 64 and the other follows in proportion, centred. For 256 x 16 the
    // height is 64 * 16 / 256 = 4, leaving 30 rows above and below. For 32 x 48 the exact width is
    // 42.67, and the expected area is 42 columns with 11 free on each side.
    int left, top, right, bottom;  // the fitted area, right and bottom excluded
  } cases[] = {{32, 32, 0, 0, 64, 64},   {128, 64, 0, 16, 64, 48}, {32, 48, 11, 0, 53, 64},
               {256, 16, 0, 30, 64, 34}, {16, 16, 0, 0, 64, 64}};
  for (const auto& c : cases) {
    // Flat stays flat: a logo of one level gives that level over the fitted area.
    const IndexedLogo menu = MenuLogoOf(Levels(c.width, c.height, [](int, int) { return 200; }));
    ASSERT_EQ(menu.width, kMenuLogoSide);
    ASSERT_EQ(menu.indices.size(), 64u * 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
        ASSERT_EQ(menu.indices[static_cast<size_t>(y) * 64 + x], inside ? 200 : 0)
            << c.width << " x " << c.height << " at " << x << ", " << y;
      }
    for (int i = 0; i < 256; ++i) {
      // The menu logo keeps a plain ramp up to and including entry 255: there is no tint in it,
      // unlike in the one-colour logo.
      const PALETTEENTRY& e = menu.palette.palPalEntry[i];
      ASSERT_TRUE(e.peRed == i && e.peGreen == i && e.peBlue == i);
    }
  }
  // A 128-pixel checkerboard of 0 and 255 halves to its mean, rounded: 128.
  const IndexedLogo checker =
      MenuLogoOf(Levels(128, 128, [](int x, int y) { return (x + y) % 2 ? 255 : 0; }));
  for (const uint8_t level : checker.indices) ASSERT_EQ(level, 128);
}

}  // namespace
