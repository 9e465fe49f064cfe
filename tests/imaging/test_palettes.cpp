// The default palettes and the nearest-colour mapper with its cache.
#include <gtest/gtest.h>

#include <set>

#include "palettes/default_palettes.h"
#include "palettes/palette_converter.h"
#include "platform/sysutils.h"

namespace {

// Checks the built-in palettes against literal colours and structural rules, then the mapper that
// turns a colour into a palette index. The palettes are shared state that exists only between
// CreateDefaultPalettes and FreeDefaultPalettes: the fixture makes the two calls around each of
// its tests, while plain tests that need palettes make them themselves. Mapper tests mostly build
// small palettes with MakePalette and call ColorToIndex, often twice for one colour, so that both
// the search and the cached answer are checked.
struct Rgb {
  int red, green, blue;
  bool operator==(const Rgb&) const = default;
};

// Leaves out peFlags, so a test that cares about the flags has to read them from the record
// itself.
Rgb EntryOf(const PaletteRecord& palette, int i) {
  const PALETTEENTRY& e = palette.palPalEntry[i];
  return {e.peRed, e.peGreen, e.peBlue};
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Rgb; a
// failed EXPECT_EQ then prints the colour as (170, 85, 0).
void PrintTo(const Rgb& c, std::ostream* os) {
  *os << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

// Entries keep the order of the list and duplicates stay, which the tie cases rely on. Unused
// entries stay zero from the value-initialisation. The list must not exceed the record's 256
// entries, as nothing here checks it.
PaletteRecord MakePalette(std::initializer_list<Rgb> colours) {
  PaletteRecord palette{};
  palette.palVersion = kPaletteVersion;
  for (const Rgb& c : colours) {
    // The count doubles as the write position: it starts at 0 and ends as the number of colours
    // given.
    palette.palPalEntry[palette.palNumEntries++] =
        PALETTEENTRY{static_cast<uint8_t>(c.red), static_cast<uint8_t>(c.green),
                     static_cast<uint8_t>(c.blue), 0};
  }
  return palette;
}

// ---- Default palettes -------------------------------------------------------------------

class DefaultPalettes : public ::testing::Test {
 protected:
  void SetUp() override { CreateDefaultPalettes(); }
  void TearDown() override { FreeDefaultPalettes(); }
};

TEST_F(DefaultPalettes, EveryRecordHasVersionCountZeroFlagsAndZeroTail) {
  const struct {
    ImageFormat format;
    int count;
  } cases[] = {{ImageFormat::imfBilevel, 2},
               {ImageFormat::imfGray4, 16},
               {ImageFormat::imfGray8, 256},
               {ImageFormat::imfPalette4, 16},
               {ImageFormat::imfPalette8, 256}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.format));
    const PaletteRecord& p = DefaultPalette(c.format);
    EXPECT_EQ(p.palVersion, 0x300);
    EXPECT_EQ(p.palNumEntries, c.count);
    // Goes through all 256 entries and not just the used ones: for the bilevel palette, entries 2
    // to 255 must still be black with zero flags.
    for (int i = 0; i < 256; ++i) {
      EXPECT_EQ(p.palPalEntry[i].peFlags, 0) << i;
      if (i >= c.count) {
        EXPECT_EQ(EntryOf(p, i), (Rgb{0, 0, 0})) << i;
      }
    }
  }
}

// Indices in the ring part of the 256-colour palette are 32 + 24 * ring + position, so ring 5
// position 9 is 32 + 120 + 9 = 161.
TEST_F(DefaultPalettes, NamedEntries) {
  const struct {
    const char* what;
    ImageFormat format;
    int index;
    Rgb colour;
  } cases[] = {
      {"bilevel black", ImageFormat::imfBilevel, 0, {0, 0, 0}},
      {"bilevel white", ImageFormat::imfBilevel, 1, {255, 255, 255}},
      {"gray4 step 17", ImageFormat::imfGray4, 1, {17, 17, 17}},
      {"gray4 white", ImageFormat::imfGray4, 15, {255, 255, 255}},
      {"gray8 ramp", ImageFormat::imfGray8, 137, {137, 137, 137}},
      {"16 colours brown", ImageFormat::imfPalette4, 6, {170, 85, 0}},
      {"16 colours light blue", ImageFormat::imfPalette4, 9, {85, 85, 255}},
      {"16 colours white", ImageFormat::imfPalette4, 15, {255, 255, 255}},
      {"256: copy of the 16", ImageFormat::imfPalette8, 12, {255, 85, 85}},
      {"256: first gray", ImageFormat::imfPalette8, 16, {0, 0, 0}},
      {"256: gray 113", ImageFormat::imfPalette8, 24, {113, 113, 113}},
      {"256: entry 29 gray", ImageFormat::imfPalette8, 29, {203, 203, 203}},
      {"256: entry 30 is not a gray", ImageFormat::imfPalette8, 30, {227, 179, 179}},
      {"256: last gray", ImageFormat::imfPalette8, 31, {255, 255, 255}},
      {"ring 0 start (blue)", ImageFormat::imfPalette8, 32, {0, 0, 255}},
      {"ring 0 magenta", ImageFormat::imfPalette8, 36, {255, 0, 255}},
      {"ring 0 red", ImageFormat::imfPalette8, 40, {255, 0, 0}},
      {"ring 0 yellow", ImageFormat::imfPalette8, 44, {255, 255, 0}},
      {"ring 0 green", ImageFormat::imfPalette8, 48, {0, 255, 0}},
      {"ring 0 cyan", ImageFormat::imfPalette8, 52, {0, 255, 255}},
      {"ring 0 last", ImageFormat::imfPalette8, 55, {0, 65, 255}},
      {"ring 1 position 13", ImageFormat::imfPalette8, 69, {223, 255, 125}},
      {"ring 2 start", ImageFormat::imfPalette8, 80, {182, 182, 255}},
      {"entry 85 off the ring rule", ImageFormat::imfPalette8, 85, {223, 182, 235}},
      {"entry 86 on the rule", ImageFormat::imfPalette8, 86, {255, 182, 219}},
      {"entry 96 off the ring rule", ImageFormat::imfPalette8, 96, {182, 223, 182}},
      {"entry 97 on the rule", ImageFormat::imfPalette8, 97, {182, 255, 199}},
      {"ring 3 start", ImageFormat::imfPalette8, 104, {0, 0, 113}},
      {"ring 5 position 9", ImageFormat::imfPalette8, 161, {113, 89, 81}},
      {"ring 8 last", ImageFormat::imfPalette8, 247, {44, 48, 65}},
      {"black tail start", ImageFormat::imfPalette8, 248, {0, 0, 0}},
      {"black tail end", ImageFormat::imfPalette8, 255, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EntryOf(DefaultPalette(c.format), c.index), c.colour) << c.what;
  }
}

TEST_F(DefaultPalettes, RingsWalkOneChannelAtATime) {
  // Between neighbours of a ring (cyclically) exactly one channel changes, except at the
  // two entries that the table keeps off its own pattern.
  const PaletteRecord& p = DefaultPalette(ImageFormat::imfPalette8);
  // Nine rings of 24 entries fill 32 to 247, between the grays and the black tail.
  for (int ring = 0; ring < 9; ++ring) {
    for (int pos = 0; pos < 24; ++pos) {
      // The modulo closes the ring: in ring 0, position 23 pairs entry 55 (0, 65, 255) with entry
      // 32 (0, 0, 255), where only green differs.
      const int a = 32 + 24 * ring + pos, b = 32 + 24 * ring + (pos + 1) % 24;
      // Each odd entry spoils the pair on either side of it, so four pairs are skipped: 84-85,
      // 85-86, 95-96 and 96-97.
      if (a == 85 || b == 85 || a == 96 || b == 96) continue;
      const Rgb ca = EntryOf(p, a), cb = EntryOf(p, b);
      // Each comparison counts as 0 or 1. Two equal neighbours give 0 and fail as well, so a ring
      // cannot stand still.
      const int changed = (ca.red != cb.red) + (ca.green != cb.green) + (ca.blue != cb.blue);
      EXPECT_EQ(changed, 1) << a << " -> " << b;
    }
  }
}

TEST_F(DefaultPalettes, RgbAndUnknownFormatsHaveNone) {
  EXPECT_THROW(DefaultPalette(ImageFormat::imfRgb24), EVazodereError);
  try {
    DefaultPalette(static_cast<ImageFormat>(9));
    // Reached only when nothing was thrown; without it a call that returns normally would pass
    // unnoticed.
    FAIL();
  } catch (const EVazodereError& e) {
    EXPECT_EQ(e.Message(), "Internal error: Invalid image format");
  }
}

// A plain TEST and not the fixture, whose SetUp would already have created the palettes before the
// first expectation.
TEST(DefaultPalettesLifetime, ExistOnlyBetweenCreateAndFree) {
  EXPECT_FALSE(DefaultPalettesExist());
  EXPECT_THROW(DefaultPalette(ImageFormat::imfGray4), EVazodereError);
  CreateDefaultPalettes();
  EXPECT_TRUE(DefaultPalettesExist());
  FreeDefaultPalettes();
  EXPECT_FALSE(DefaultPalettesExist());
}

// ---- Nearest-colour mapper ---------------------------------------------------------------

TEST(PaletteConverter, NearestEntryLowestIndexOnTies) {
  // Entries 1 and 2 are equal on purpose, so that an exact match also has to choose the lower
  // index.
  const PaletteRecord palette =
      MakePalette({{10, 10, 10}, {200, 0, 0}, {200, 0, 0}, {0, 0, 200}, {100, 100, 100}});
  // The halfway case: 55 is 45 away from both 10 and 100 in each channel, so index 0 wins. At 56
  // the distances are 46 and 44, and index 4 wins.
  const struct {
    const char* what;
    Rgb colour;
    unsigned expected;
  } cases[] = {
      {"exact entry", {0, 0, 200}, 3},
      {"exact of two equal entries -> lower", {200, 0, 0}, 1},
      {"near an entry", {190, 5, 3}, 1},
      {"halfway between 0 and 4 -> lower", {55, 55, 55}, 0},
      {"just past halfway", {56, 56, 56}, 4},
      {"white nearest the gray", {255, 255, 255}, 4},
  };
  // One converter serves all cases, so later lookups run against a cache already filled by earlier
  // ones.
  TRgbToPaletteConverter converter(palette);
  for (const auto& c : cases) {
    const ColorWord w = MakeColorWord(static_cast<uint8_t>(c.colour.red),
                                      static_cast<uint8_t>(c.colour.green),
                                      static_cast<uint8_t>(c.colour.blue));
    EXPECT_EQ(converter.ColorToIndex(w), c.expected) << c.what;
    EXPECT_EQ(converter.ColorToIndex(w), c.expected) << c.what << " (cached)";
  }
}

TEST(PaletteConverter, EmptyPaletteGivesZero) {
  const PaletteRecord empty{};
  TRgbToPaletteConverter converter(empty);
  // Index 0 comes back although the palette has no entry 0 in use, so the result alone does not
  // tell a caller that a match exists.
  EXPECT_EQ(converter.ColorToIndex(MakeColorWord(1, 2, 3)), 0u);
  // Black has the colour value 0, which a lookup could confuse with a blank cache slot.
  EXPECT_EQ(converter.ColorToIndex(MakeColorWord(0, 0, 0)), 0u);
}

TEST(PaletteConverter, ColoursOfOneSlotReplaceEachOtherAndStayCorrect) {
  // 0x0000FF (blue) and 0x0000FF + 1020 * 256 = (3, 252, 255) share slot 255.
  const PaletteRecord palette = MakePalette({{0, 0, 0}, {0, 0, 255}, {3, 252, 255}});
  const ColorWord blue = MakeColorWord(0, 0, 255);
  const ColorWord other = static_cast<ColorWord>(ColorWordValue(blue) + 1020u * 256);
  // Guards the premise: if the two colours fell into different slots, the rounds below would pass
  // without testing replacement. Adding a multiple of 1020 leaves the remainder at 255.
  ASSERT_EQ(ColorWordValue(blue) % 1020, ColorWordValue(other) % 1020);
  ASSERT_EQ(other, MakeColorWord(3, 252, 255));
  TRgbToPaletteConverter converter(palette);
  // Alternating makes each colour push the other out. A cache that compared only the slot would
  // answer 1 for the second colour.
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(converter.ColorToIndex(blue), 1u) << round;
    EXPECT_EQ(converter.ColorToIndex(other), 2u) << round;
  }
}

TEST(PaletteConverter, CacheAnswersFromTheEntriesAtLookupTime) {
  // The palette is referenced, not copied: a changed entry is seen on a miss only.
  PaletteRecord palette = MakePalette({{0, 0, 0}, {255, 255, 255}});
  // The converter refers to this palette, so the palette must outlive it.
  TRgbToPaletteConverter converter(palette);
  const ColorWord light = MakeColorWord(200, 200, 200);
  EXPECT_EQ(converter.ColorToIndex(light), 1u);
  // Entry 0 now matches the looked-up colour exactly, so a fresh search and the remembered answer
  // must differ.
  palette.palPalEntry[0] = PALETTEENTRY{200, 200, 200, 0};
  EXPECT_EQ(converter.ColorToIndex(light), 1u);  // cached
  // The static search takes the palette directly and bypasses the converter's cache, so it sees
  // the new entry.
  EXPECT_EQ(TRgbToPaletteConverter::NearestIndex(palette, light), 0u);
}

TEST(PaletteConverter, CountAboveTheRecordsRoomIsCappedAt256) {
  PaletteRecord palette = MakePalette({{9, 9, 9}});
  // A search that believed this count would read far beyond the 256 entries of the record.
  palette.palNumEntries = 0xFFFF;
  TRgbToPaletteConverter converter(palette);
  EXPECT_LT(converter.ColorToIndex(MakeColorWord(255, 255, 255)), 256u);
}

TEST(PaletteConverter, GrayRampsPickTheLevelNearestTheMean) {
  // Against a brute force over the rule "nearest level of (r + g + b) / 3, the lower
  // one on an exact tie", for the bilevel and 16-gray palettes.
  CreateDefaultPalettes();
  for (ImageFormat format : {ImageFormat::imfBilevel, ImageFormat::imfGray4}) {
    const PaletteRecord& p = DefaultPalette(format);
    TRgbToPaletteConverter converter(p);
    // Distance between neighbouring levels: 0 and 255 for bilevel, and 15 * 17 = 255 for the top
    // of the 16 grays.
    const int step = format == ImageFormat::imfBilevel ? 255 : 17;
    // Strides of 5, 7 and 11 keep the sweep to 52 * 37 * 24 = 46176 colours a palette while still
    // mixing the channels unevenly.
    for (int r = 0; r < 256; r += 5)
      for (int g = 0; g < 256; g += 7)
        for (int b = 0; b < 256; b += 11) {
          // nearest level v*step to mean m = (r+g+b)/3: compare 3*|v*step*3 - sum| exactly
          const int sum = r + g + b;
          // Working in thirds avoids rounding the mean. For 16 grays, a sum of 25 is 25 from level
          // 0 and 26 from level 1, so 0 wins; a sum of 26 reverses that.
          int best = 0;
          for (int v = 1; v < p.palNumEntries; ++v)
            if (std::abs(3 * v * step - sum) < std::abs(3 * best * step - sum)) best = v;
          EXPECT_EQ(converter.ColorToIndex(MakeColorWord(static_cast<uint8_t>(r),
                                                         static_cast<uint8_t>(g),
                                                         static_cast<uint8_t>(b))),
                    static_cast<unsigned>(best))
              << r << "," << g << "," << b;
        }
  }
  // The bilevel threshold: white exactly from r + g + b = 383.
  TRgbToPaletteConverter bilevel(DefaultPalette(ImageFormat::imfBilevel));
  // In the same tripled units white stands at 765: 382 is 382 from black and 383 from white, and
  // one more tips it over.
  EXPECT_EQ(bilevel.ColorToIndex(MakeColorWord(127, 128, 127)), 0u);  // 382
  EXPECT_EQ(bilevel.ColorToIndex(MakeColorWord(128, 128, 127)), 1u);  // 383
  // Must follow the last lookup, since the converters refer to these palettes. The checks above
  // are non-fatal, so a mismatch still gets here.
  FreeDefaultPalettes();
}

}  // namespace
