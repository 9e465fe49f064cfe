// The colour quantizer: counting, threshold, candidates, palette record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "colour/quantizer.h"
#include "colour_test_support.h"

using namespace colour_test;

namespace {

std::vector<ColorWord> Entries(const PaletteRecord& palette, int count) {
  std::vector<ColorWord> colors;
  for (int i = 0; i < count; ++i) colors.push_back(ColorWordOf(palette.palPalEntry[i]));
  return colors;
}

// Version 0x300, the wanted count, every flags byte 0, and black after `used` entries.
void ExpectWellFormed(const PaletteRecord& palette, int count, int used) {
  EXPECT_EQ(palette.palVersion, 0x300);
  EXPECT_EQ(palette.palNumEntries, count);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(palette.palPalEntry[i].peFlags, 0) << "entry " << i;
    if (i >= used) {
      EXPECT_EQ(ColorWordValue(ColorWordOf(palette.palPalEntry[i])), 0u) << "entry " << i;
    }
  }
}

// A picture of the given colours, each repeated `counts[i]` times, in one row.
std::unique_ptr<TDibGraphic> RowOf(const std::vector<ColorWord>& colors, const std::vector<int>& counts) {
  std::vector<ColorWord> pixels;
  for (size_t i = 0; i < colors.size(); ++i) pixels.insert(pixels.end(), counts[i], colors[i]);
  return MakeRgbImage(static_cast<int>(pixels.size()), 1, [&](int x, int) { return pixels[x]; });
}

}  // namespace

TEST(QuantizerThreshold, FollowsTheTableAtEveryBoundary) {
  const struct { int distinct, threshold; } rows[] = {
      {0, 2},     {1249, 2},  {1250, 5},  {2499, 5},    {2500, 10},
      {4999, 10}, {5000, 15}, {9999, 15}, {10000, 20}, {32768, 20}};
  for (const auto& row : rows) {
    EXPECT_EQ(QuantizerThreshold(row.distinct), row.threshold) << row.distinct;
  }
}

TEST(ColorKey, PacksRedFastestAndGivesTheCellsLowerCorner) {
  EXPECT_EQ(ColorKeyOf(MakeColorWord(8, 0, 0)), 1);
  EXPECT_EQ(ColorKeyOf(MakeColorWord(0, 8, 0)), 32);
  EXPECT_EQ(ColorKeyOf(MakeColorWord(0, 0, 8)), 1024);
  EXPECT_EQ(ColorKeyOf(MakeColorWord(255, 255, 255)), 32767);
  EXPECT_EQ(ColorOfKey(32767), MakeColorWord(248, 248, 248));
  EXPECT_EQ(ColorOfKey(ColorKeyOf(MakeColorWord(255, 130, 7))), MakeColorWord(248, 128, 0));
}

// A probe cell among `filler` other keys: it becomes a candidate exactly when it holds
// more pixels than the threshold the distinct-key count selects. The first filler key
// (black) holds 25 pixels, more than any threshold, so one candidate always passes and
// the threshold is never lowered (one colour wanted); the probe, nearer to white, is
// chosen whenever it passes too.
struct ThresholdCase {
  const char* name;
  int filler;      // other distinct keys, one pixel each but the first (distinct keys = filler + 1)
  int probeCount;  // pixels in the probe cell
  bool passes;
};

void PrintTo(const ThresholdCase& row, std::ostream* os) { *os << row.name; }

class QuantizerThresholdCell : public testing::TestWithParam<ThresholdCase> {};

// Colours that each stand for their own key: the cell's upper corner.
ColorWord UpperCorner(ColorKey key) {
  const ColorWord corner = ColorOfKey(key);
  return MakeColorWord(RedOf(corner) | 7, GreenOf(corner) | 7, BlueOf(corner) | 7);
}

// `filler` keys from key 0 upwards, one pixel each, skipping the keys in `skip`.
void AddFiller(int filler, const std::vector<ColorKey>& skip, std::vector<ColorWord>& colors,
               std::vector<int>& counts) {
  int added = 0;
  for (int key = 0; added < filler; ++key) {
    if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
    colors.push_back(UpperCorner(static_cast<ColorKey>(key)));
    counts.push_back(1);
    ++added;
  }
}

TEST_P(QuantizerThresholdCell, PassesOnlyAboveTheThreshold) {
  const ThresholdCase& c = GetParam();
  const ColorWord probe = MakeColorWord(255, 130, 7);  // cell (248, 128, 0)
  std::vector<ColorWord> colors;
  std::vector<int> counts;
  AddFiller(c.filler, {ColorKeyOf(probe)}, colors, counts);
  counts[0] = 25;
  colors.push_back(probe);
  counts.push_back(c.probeCount);
  const auto image = RowOf(colors, counts);

  PaletteRecord palette;
  std::memset(&palette, 0xAB, sizeof palette);  // everything must be rewritten
  QuantizeColors(*image, palette, 1, {});
  ExpectWellFormed(palette, 1, 1);
  EXPECT_EQ(ColorWordOf(palette.palPalEntry[0]),
            c.passes ? MakeColorWord(248, 128, 0) : MakeColorWord(0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Cells, QuantizerThresholdCell,
    testing::Values(ThresholdCase{"T2_exactly_two_pixels_fail", 1, 2, false},
                    ThresholdCase{"T2_three_pixels_pass", 1, 3, true},
                    ThresholdCase{"D1249_uses_T2", 1248, 3, true},
                    ThresholdCase{"D1250_uses_T5", 1249, 3, false},
                    ThresholdCase{"T5_exactly_five_fail", 1249, 5, false},
                    ThresholdCase{"T5_six_pass", 1249, 6, true},
                    ThresholdCase{"T10_exactly_ten_fail", 2499, 10, false},
                    ThresholdCase{"T10_eleven_pass", 2499, 11, true},
                    ThresholdCase{"T20_exactly_twenty_fail", 9999, 20, false},
                    ThresholdCase{"T20_twentyone_pass", 9999, 21, true}),
    RowName());

TEST(LowerQuantizerThreshold, StepsThroughTheTableThenOneAndZero) {
  const struct { int threshold, next; } rows[] = {
      {20, 15}, {15, 10}, {10, 5}, {5, 2}, {2, 1}, {1, 0}, {0, -1}};
  for (const auto& row : rows) EXPECT_EQ(LowerQuantizerThreshold(row.threshold), row.next) << row.threshold;
}

// Too few cells pass the table's threshold T: three probe cells of T - 1, T and T + 1
// pixels among one-pixel filler keys. The threshold goes down the steps until enough
// cells pass, and no further.
struct LoweringCase {
  const char* name;
  int filler;  // one-pixel keys besides the probes; picks T
  int threshold;
  int wanted;
  std::vector<ColorWord> expected;
};

void PrintTo(const LoweringCase& row, std::ostream* os) { *os << row.name; }

class QuantizerLowering : public testing::TestWithParam<LoweringCase> {};

const ColorWord kProbeLow = MakeColorWord(248, 0, 0);   // T - 1 pixels, key 31
const ColorWord kProbeAt = MakeColorWord(0, 248, 0);    // T pixels, key 992
const ColorWord kProbeHigh = MakeColorWord(0, 0, 248);  // T + 1 pixels, key 31744

TEST_P(QuantizerLowering, LowersUntilEnoughCellsPass) {
  const LoweringCase& c = GetParam();
  std::vector<ColorWord> colors;
  std::vector<int> counts;
  AddFiller(c.filler, {ColorKeyOf(kProbeLow), ColorKeyOf(kProbeAt), ColorKeyOf(kProbeHigh)}, colors,
            counts);
  colors.insert(colors.end(), {kProbeLow, kProbeAt, kProbeHigh});
  counts.insert(counts.end(), {c.threshold - 1, c.threshold, c.threshold + 1});
  ASSERT_EQ(QuantizerThreshold(c.filler + 3), c.threshold);
  const auto image = RowOf(colors, counts);

  PaletteRecord palette{};
  QuantizeColors(*image, palette, static_cast<uint16_t>(c.wanted), {});
  ExpectWellFormed(palette, c.wanted, c.wanted);
  EXPECT_EQ(Entries(palette, c.wanted), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, QuantizerLowering,
    testing::Values(
        LoweringCase{"T20_enough_at_T_is_not_lowered", 9997, 20, 1, {kProbeHigh}},
        LoweringCase{"T20_lowered_to_15_takes_all_three", 9997, 20, 3, {kProbeLow, kProbeAt, kProbeHigh}},
        // At 15 three cells pass, more than two: the selection runs on them; had the
        // threshold gone on to 0, filler keys nearer to white would have come in.
        LoweringCase{"T20_stops_at_15_and_selects", 9997, 20, 2, {kProbeLow, kProbeAt}},
        LoweringCase{"T10_lowered_to_5", 2497, 10, 3, {kProbeLow, kProbeAt, kProbeHigh}},
        LoweringCase{"T5_lowered_to_2", 1247, 5, 3, {kProbeLow, kProbeAt, kProbeHigh}},
        LoweringCase{"T2_lowered_to_1_is_enough", 0, 2, 2, {kProbeAt, kProbeHigh}},
        LoweringCase{"T2_lowered_to_0_takes_every_occupied_cell", 0, 2, 3,
                     {kProbeLow, kProbeAt, kProbeHigh}}),
    RowName());

// One distinct key more (1249 -> 1250) raised the threshold from 2 to 5 and let one
// cell of 1250 pass; now the threshold comes down again and both palettes are full.
TEST(QuantizeColors, NoCliffBetween1249And1250DistinctKeys) {
  for (const int distinct : {1249, 1250}) {
    std::vector<ColorWord> colors;
    std::vector<int> counts;
    AddFiller(distinct, {}, colors, counts);
    counts.assign(counts.size(), 3);
    const auto image = RowOf(colors, counts);
    PaletteRecord palette{};
    QuantizeColors(*image, palette, 256, {});
    std::vector<ColorWord> entries = Entries(palette, 256);
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(std::unique(entries.begin(), entries.end()) - entries.begin(), 256)
        << distinct << " distinct keys";
  }
}

TEST(QuantizeColors, SingleColourGivesItsCellCornerThenBlack) {
  const auto image = MakeRgbImage(3, 1, [](int, int) { return MakeColorWord(200, 17, 255); });
  PaletteRecord palette{};
  QuantizeColors(*image, palette, 256, {});
  ExpectWellFormed(palette, 256, 1);
  EXPECT_EQ(ColorWordOf(palette.palPalEntry[0]), MakeColorWord(200, 16, 248));
}

TEST(QuantizeColors, CounterSaturatesInsteadOfWrapping) {
  // 65536 pixels of one colour: a 16-bit counter that wrapped would read 0 and lose it.
  const auto image = MakeRgbImage(256, 256, [](int, int) { return MakeColorWord(40, 80, 120); });
  PaletteRecord palette{};
  QuantizeColors(*image, palette, 16, {});
  ExpectWellFormed(palette, 16, 1);
  EXPECT_EQ(ColorWordOf(palette.palPalEntry[0]), MakeColorWord(40, 80, 120));
}

TEST(QuantizeColors, FewCandidatesStayInKeyOrderWithoutProgress) {
  // Pixels in an order unlike key order: blue cell 1 first, then blue cell 0.
  const std::vector<ColorWord> colors = {MakeColorWord(0, 0, 8), MakeColorWord(248, 248, 0),
                                         MakeColorWord(0, 8, 0), MakeColorWord(8, 0, 0)};
  const auto image = RowOf(colors, {3, 4, 5, 6});
  PaletteRecord palette{};
  std::vector<int> reports;
  QuantizeColors(*image, palette, 16, [&](uint8_t q) { reports.push_back(q); });
  ExpectWellFormed(palette, 16, 4);
  const std::vector<ColorWord> expected = {MakeColorWord(8, 0, 0), MakeColorWord(0, 8, 0),
                                           MakeColorWord(248, 248, 0), MakeColorWord(0, 0, 8)};
  EXPECT_EQ(Entries(palette, 4), expected);
  EXPECT_TRUE(reports.empty());
}

// With more candidates than wanted: the first entry is the one nearest to white, the
// next the least crowded, ties to the earliest in the (partly swapped) list.
struct SelectionCase {
  const char* name;
  std::vector<ColorWord> colors;  // each given 3 pixels, so each is a candidate
  int wanted;
  std::vector<ColorWord> expected;
};

void PrintTo(const SelectionCase& row, std::ostream* os) { *os << row.name; }

class QuantizerSelection : public testing::TestWithParam<SelectionCase> {};

TEST_P(QuantizerSelection, ChoosesInOrder) {
  const SelectionCase& c = GetParam();
  const auto image = RowOf(c.colors, std::vector<int>(c.colors.size(), 3));
  PaletteRecord palette{};
  QuantizeColors(*image, palette, static_cast<uint16_t>(c.wanted), {});
  ExpectWellFormed(palette, c.wanted, c.wanted);
  EXPECT_EQ(Entries(palette, c.wanted), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Picks, QuantizerSelection,
    testing::Values(
        // (200, 200, 200) is nearest to white; black is then the farthest from it.
        SelectionCase{"nearest_to_white_then_farthest",
                      {MakeColorWord(0, 0, 0), MakeColorWord(200, 200, 200), MakeColorWord(248, 0, 0),
                       MakeColorWord(0, 248, 248)},
                      2,
                      {MakeColorWord(200, 200, 200), MakeColorWord(0, 0, 0)}},
        // Key order A(248,248,0) B(248,0,248) C(0,248,248) W(248,248,248); W is swapped
        // to the front, A to W's old place, so of the three equally crowded B wins.
        SelectionCase{"equal_crowding_goes_to_earliest_in_swapped_list",
                      {MakeColorWord(255, 255, 255), MakeColorWord(0, 255, 255), MakeColorWord(255, 0, 255),
                       MakeColorWord(255, 255, 0)},
                      2,
                      {MakeColorWord(248, 248, 248), MakeColorWord(248, 0, 248)}},
        // (248, 240, 248) and (240, 248, 248) are equally near white; the first has the
        // lower key.
        SelectionCase{"equal_distance_to_white_goes_to_lower_key",
                      {MakeColorWord(240, 248, 248), MakeColorWord(248, 240, 248), MakeColorWord(0, 0, 0)},
                      1,
                      {MakeColorWord(248, 240, 248)}}),
    RowName());

TEST(QuantizeColors, WantedAbove256GivesAFullPalette) {
  const auto image = MakePhotoLikeImage(64, 64, 7, 2);
  PaletteRecord palette{};
  QuantizeColors(*image, palette, 300, {});
  EXPECT_EQ(palette.palVersion, 0x300);
  EXPECT_EQ(palette.palNumEntries, 256);
}

TEST(QuantizeColors, ReportsEveryPickOfTheSelection) {
  std::vector<ColorWord> colors;
  for (int i = 0; i < 10; ++i) colors.push_back(MakeColorWord(static_cast<uint8_t>(8 * i), 0, 0));
  const auto image = RowOf(colors, std::vector<int>(colors.size(), 3));
  PaletteRecord palette{};
  std::vector<int> reports;
  QuantizeColors(*image, palette, 4, [&](uint8_t q) { reports.push_back(q); });
  EXPECT_EQ(reports, (std::vector<int>{0, 25, 50, 75}));
}

TEST(QuantizeColors, EmptyPictureDeclaresTheWantedCountOfBlack) {
  StartImageModulesOnce();
  TDibGraphic empty;
  PaletteRecord palette{};
  QuantizeColors(empty, palette, 16, {});
  ExpectWellFormed(palette, 16, 0);
}
