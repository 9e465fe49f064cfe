// The logo's final colours: the reduced picture keeps its palette and indices, with the
// marker, the see-through pixels and entry 255 as the only changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "decal/logo_colours.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/image_modules.h"
#include "platform/gdi.h"
#include "platform/graphics.h"
#include "platform/sysutils.h"

namespace {

constexpr PALETTEENTRY kBlue{0, 0, 255, 0};

bool operator==(const PALETTEENTRY& a, const PALETTEENTRY& b) {
  return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue && a.peFlags == b.peFlags;
}

// A logo of width x height whose pixel p holds index(p), on a full palette of colour(e).
IndexedLogo MakeLogo(int width, int height, const std::function<uint8_t(int p)>& index,
                     const std::function<PALETTEENTRY(int e)>& colour, int count = 256) {
  IndexedLogo logo;
  logo.width = width;
  logo.height = height;
  for (int p = 0; p < width * height; ++p) logo.indices.push_back(index(p));
  logo.palette.palVersion = 0x300;
  logo.palette.palNumEntries = static_cast<uint16_t>(count);
  for (int e = 0; e < count; ++e) logo.palette.palPalEntry[e] = colour(e);
  return logo;
}

PALETTEENTRY Yellowish(int e) {  // never near blue; entries e and e + 1 are close
  return PALETTEENTRY{static_cast<uint8_t>(e), static_cast<uint8_t>(e), 0, 0};
}

int At(const IndexedLogo& logo, int x, int y) { return logo.indices[static_cast<size_t>(y) * logo.width + x]; }

TEST(LogoColoursNamed, TakesTheThreeWordsInAnyCase) {
  EXPECT_EQ(LogoColoursNamed("reduced"), LogoColours::Reduced);
  EXPECT_EQ(LogoColoursNamed("Classic"), LogoColours::Classic);
  EXPECT_EQ(LogoColoursNamed("BEST"), LogoColours::Best);
  EXPECT_EQ(LogoColoursNamed("halftone"), std::nullopt);
  EXPECT_EQ(LogoColoursNamed(""), std::nullopt);
}

TEST(HalftoneMakesSeeThrough, PureBlueAndItsNeighbourhoodOnly) {
  EXPECT_TRUE(HalftoneMakesSeeThrough(0, 0, 255));
  EXPECT_TRUE(HalftoneMakesSeeThrough(20, 10, 240));
  EXPECT_FALSE(HalftoneMakesSeeThrough(0, 0, 200));   // nearer (0, 0, 204)
  EXPECT_FALSE(HalftoneMakesSeeThrough(0, 40, 255));  // nearer (0, 51, 255)
  EXPECT_FALSE(HalftoneMakesSeeThrough(255, 255, 255));
}

TEST(KeepReducedColours, AFreeEntry255TakesBlueAndNothingElseMoves) {
  // Entries 0..15 used, 255 unused.
  IndexedLogo logo = MakeLogo(16, 16, [](int p) { return static_cast<uint8_t>(p % 16); }, Yellowish);
  const IndexedLogo before = logo;
  EXPECT_EQ(KeepReducedColours(logo), 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      EXPECT_EQ(At(logo, x, y), (x == 1 && y == 1) ? 255 : At(before, x, y)) << x << "," << y;
  for (int e = 0; e < 255; ++e) EXPECT_TRUE(logo.palette.palPalEntry[e] == before.palette.palPalEntry[e]);
  EXPECT_TRUE(logo.palette.palPalEntry[255] == kBlue);
  EXPECT_EQ(logo.palette.palNumEntries, 256);
}

TEST(KeepReducedColours, NearBlueEntriesTurnSeeThroughAndAreCounted) {
  // Entry 3 is near blue: its 64 pixels go to 255; the marker's own pixel is not counted.
  IndexedLogo logo = MakeLogo(16, 16, [](int p) { return static_cast<uint8_t>(p % 4); }, [](int e) {
    return e == 3 ? PALETTEENTRY{10, 20, 240, 0} : Yellowish(e);
  });
  const IndexedLogo before = logo;
  EXPECT_EQ(KeepReducedColours(logo), 64);
  for (size_t p = 0; p < logo.indices.size(); ++p) {
    const bool seeThrough = before.indices[p] == 3 || p == 17;
    EXPECT_EQ(logo.indices[p], seeThrough ? 255 : before.indices[p]) << p;
  }
}

TEST(KeepReducedColours, PixelsOfEntry255MoveWithTheirColourToAFreeEntry) {
  // Entries 0..9 and 255 used; 10 is the lowest free one.
  IndexedLogo logo = MakeLogo(16, 16, [](int p) { return static_cast<uint8_t>(p % 11 == 10 ? 255 : p % 11); },
                              Yellowish);
  const IndexedLogo before = logo;
  KeepReducedColours(logo);
  EXPECT_TRUE(logo.palette.palPalEntry[10] == before.palette.palPalEntry[255]);
  EXPECT_TRUE(logo.palette.palPalEntry[255] == kBlue);
  for (size_t p = 0; p < logo.indices.size(); ++p) {
    if (p == 17) continue;
    EXPECT_EQ(logo.indices[p], before.indices[p] == 255 ? 10 : before.indices[p]) << p;
  }
}

// Every entry used twice in a 32 x 16 picture, the marker's pixel aside: the entry the
// marker leaves with one pixel gives way.
struct FullPaletteCase {
  const char* name;
  int leastUsed;      // the entry under the marker
  int movesTo;        // its other pixel's new index
  bool relocates255;  // entry 255's pixels move into the freed entry
};

TEST(KeepReducedColours, AFullPaletteFreesItsLeastUsedEntry) {
  const FullPaletteCase cases[] = {
      // (33, 33, 0) is as near (32, 32, 0) as (34, 34, 0): the lower index wins.
      {"least_used_33_moves_to_32_and_255_takes_its_place", 33, 32, true},
      // The marker sits on entry 255's pixel: 255 itself is least used and simply goes.
      {"least_used_255_moves_to_254", 255, 254, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Pixel p holds p mod 256, but the marker's pixel (p = 33) holds c.leastUsed, and
    // for 255 the last pixel takes 33 so that 33 keeps two pixels and 255 one.
    IndexedLogo logo = MakeLogo(32, 16, [&](int p) {
      if (p == 33) return static_cast<uint8_t>(c.leastUsed);
      if (p == 511 && c.leastUsed == 255) return static_cast<uint8_t>(33);
      return static_cast<uint8_t>(p % 256);
    }, Yellowish);
    // The picture now uses every entry; c.leastUsed once besides the marker.
    const IndexedLogo before = logo;
    EXPECT_EQ(KeepReducedColours(logo), 0);
    EXPECT_TRUE(logo.palette.palPalEntry[255] == kBlue);
    for (size_t p = 0; p < logo.indices.size(); ++p) {
      if (p == 33) {
        EXPECT_EQ(logo.indices[p], 255);
        continue;
      }
      int expected = before.indices[p];
      if (expected == c.leastUsed) expected = c.movesTo;
      if (expected == 255 && c.relocates255) expected = c.leastUsed;
      EXPECT_EQ(logo.indices[p], expected) << p;
    }
    if (c.relocates255) {
      EXPECT_TRUE(logo.palette.palPalEntry[c.leastUsed] == before.palette.palPalEntry[255]);
    }
  }
}

TEST(KeepReducedColours, AShortPaletteGrowsToAFullOne) {
  IndexedLogo logo = MakeLogo(16, 16, [](int p) { return static_cast<uint8_t>(p % 16); }, Yellowish, 16);
  KeepReducedColours(logo);
  EXPECT_EQ(logo.palette.palNumEntries, 256);
  EXPECT_TRUE(logo.palette.palPalEntry[255] == kBlue);
  EXPECT_TRUE(logo.palette.palPalEntry[100] == (PALETTEENTRY{0, 0, 0, 0}));
}

// The property the game relies on: the pixels that turn see-through are exactly those
// the platform's halftone conversion turns pure blue (the Classic way), and every
// other pixel keeps its colour. The classic side is computed by the platform bitmap.
TEST(KeepReducedColours, SeeThroughEqualsTheHalftoneConversionAndOtherColoursStay) {
  static ImageModules modules;
  std::mt19937 random(12);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    std::uniform_int_distribution<int> level(0, 255), near(-40, 40), entry(0, 255);
    const bool usesAll = round % 2 == 0;  // half the rounds use every entry
    IndexedLogo logo = MakeLogo(32, 16, [&](int p) {
      return static_cast<uint8_t>(usesAll ? (p * 7 + round) % 256 : entry(random) % 200);
    }, [&](int e) {
      if (e % 9 == 0) {  // around pure blue
        auto c = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
        return PALETTEENTRY{c(near(random) + 20), c(near(random) + 20), c(255 - near(random) / 2), 0};
      }
      return PALETTEENTRY{static_cast<uint8_t>(level(random)), static_cast<uint8_t>(level(random)),
                          static_cast<uint8_t>(level(random)), 0};
    });
    const IndexedLogo before = logo;

    TBitmap classic;
    classic.SetPixelFormat(TPixelFormat::pf24bit);
    classic.SetWidth(32);
    classic.SetHeight(16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 32; ++x) {
        const PALETTEENTRY& c = before.palette.palPalEntry[At(before, x, y)];
        classic.Canvas().SetPixel(x, y, RGBColor(c.peRed, c.peGreen, c.peBlue));
      }
    classic.Canvas().SetPixel(1, 1, RGBColor(0, 0, 255));
    classic.SetPixelFormat(TPixelFormat::pf8bit);

    const int turned = KeepReducedColours(logo);
    int classicTurned = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 32; ++x) {
        const bool classicBlue = classic.Canvas().Pixel(x, y) == RGBColor(0, 0, 255);
        if (classicBlue && !(x == 1 && y == 1)) ++classicTurned;
        EXPECT_EQ(At(logo, x, y) == 255, classicBlue) << x << "," << y;
        if (!classicBlue && !usesAll) {
          EXPECT_TRUE(logo.palette.palPalEntry[At(logo, x, y)] ==
                      before.palette.palPalEntry[At(before, x, y)]) << x << "," << y;
        }
      }
    EXPECT_EQ(turned, classicTurned);
    EXPECT_EQ(CountHalftoneSeeThrough(classic), classicTurned);
  }
}

TEST(IndexedLogo, RoundTripsThroughAnEightBitImage) {
  static ImageModules modules;
  IndexedLogo logo = MakeLogo(17, 3, [](int p) { return static_cast<uint8_t>(p * 5); }, Yellowish);
  TBitmapGraphic image;
  StoreIndexedLogo(logo, image, 96, 72);
  EXPECT_EQ(image.Format(), ImageFormat::imfPalette8);
  EXPECT_EQ(image.XDpi(), 96);
  EXPECT_EQ(image.YDpi(), 72);
  const IndexedLogo back = IndexedLogoOf(image);
  EXPECT_EQ(back.indices, logo.indices);
  EXPECT_EQ(std::memcmp(&back.palette, &logo.palette, sizeof logo.palette), 0);

  TBitmapGraphic rgb;
  rgb.NewImage(4, 4, ImageFormat::imfRgb24, nullptr, 72, 72);
  EXPECT_THROW(IndexedLogoOf(rgb), EVazodereError);
}

TEST(SeeThroughWarning, SpeaksAboveOnePercentOfThePixelsBesidesTheMarker) {
  const struct {
    int seeThrough, width, height;
    const char* text;  // empty: no warning
  } rows[] = {
      {0, 96, 128, ""},
      {122, 96, 128, ""},  // 12287 pixels besides the marker: 1 % is 122.87
      {123, 96, 128, "123 of 12287 pixels (1.0 %) are at or near pure blue and will be "
                     "see-through in the game."},
      {12287, 96, 128, "12287 of 12287 pixels (100.0 %) are at or near pure blue and will be "
                       "see-through in the game."},
      {3, 16, 16, "3 of 255 pixels (1.2 %) are at or near pure blue and will be see-through "
                  "in the game."},
      {0, 1, 1, ""},
  };
  for (const auto& row : rows)
    EXPECT_EQ(SeeThroughWarning(row.seeThrough, row.width, row.height), row.text) << row.seeThrough;
}

}  // namespace
