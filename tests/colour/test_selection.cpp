// The fast selection against the simple one, and the whole quantizer against a
// simple quantizer built on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "colour/quantizer.h"
#include "colour/quantizer_selection.h"
#include "colour_test_support.h"
#include "reference_selection.h"

using namespace colour_test;

namespace {

std::vector<ColorWord> ColorsOf(const std::vector<ColorKey>& keys) {
  std::vector<ColorWord> colors;
  for (ColorKey k : keys) colors.push_back(ColorOfKey(k));
  return colors;
}

// m distinct random keys in ascending order, as the histogram gives them. Clustered
// lists (keys from a small box) make many near ties and large crowdings.
std::vector<ColorKey> RandomCandidates(std::mt19937& random, int m, int box) {
  std::uniform_int_distribution<int> cell(0, box - 1);
  std::vector<ColorKey> keys;
  std::vector<bool> used(kColorKeyCount, false);
  while (static_cast<int>(keys.size()) < m) {
    const auto key = static_cast<ColorKey>(cell(random) | cell(random) << 5 | cell(random) << 10);
    if (!used[key]) {
      used[key] = true;
      keys.push_back(key);
    }
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

void ExpectSameAsReference(std::vector<ColorKey> keys, int wanted) {
  std::vector<ColorWord> expected = ColorsOf(keys);
  std::vector<int> expectedReports;
  reference::SelectSpreadColors(expected, wanted, &expectedReports);

  std::vector<int> reports;
  SelectSpreadColors(keys, wanted, [&](uint8_t q) { reports.push_back(q); });
  ASSERT_EQ(ColorsOf(keys), expected) << "m " << keys.size() << " wanted " << wanted;
  EXPECT_EQ(reports, expectedReports);
}

}  // namespace

TEST(SelectSpreadColors, MatchesTheLiteralSelectionOnRandomLists) {
  std::mt19937 random(1234);
  const int boxes[] = {32, 12, 5};
  for (int round = 0; round < 60; ++round) {
    const int box = boxes[round % 3];
    const int most = std::min(box * box * box, 400);
    const int m = std::uniform_int_distribution<int>(2, most)(random);
    const int wanted = std::uniform_int_distribution<int>(1, std::min(m - 1, 256))(random);
    ExpectSameAsReference(RandomCandidates(random, m, box), wanted);
  }
}

TEST(SelectSpreadColors, MatchesTheLiteralSelectionAtFullSize) {
  std::mt19937 random(99);
  ExpectSameAsReference(RandomCandidates(random, 1500, 32), 256);
  ExpectSameAsReference(RandomCandidates(random, 257, 32), 256);
  ExpectSameAsReference(RandomCandidates(random, 17, 32), 16);
}

TEST(SelectSpreadColors, RepeatedKeysCountAsFullyCrowded) {
  // A key listed twice is at distance 0 from itself once chosen: its crowding is 2^30,
  // never below the running minimum.
  ExpectSameAsReference({0, 0, 5, 5, 32767, 32767, 1000}, 4);
  ExpectSameAsReference({32767, 32767, 32767}, 2);
}

TEST(SelectSpreadColors, LeavesShortListsAlone) {
  std::vector<ColorKey> keys = {3, 1, 2};
  int reports = 0;
  SelectSpreadColors(keys, 3, [&](uint8_t) { ++reports; });
  EXPECT_EQ(keys, (std::vector<ColorKey>{3, 1, 2}));
  EXPECT_EQ(reports, 0);
}

// The quantizer the simple way: a map of counts, the threshold (lowered through 20, 15, 10,
// 5, 2, 1, 0 while fewer than n cells pass), the simple selection.
PaletteRecord ReferenceQuantize(const TDibGraphic& image, int wanted) {
  const int n = std::min(wanted, 256);
  std::map<ColorKey, int> counts;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      int& count = counts[ColorKeyOf(image.GetPixel(x, y))];
      count = std::min(count + 1, 65535);
    }
  const int threshold = QuantizerThreshold(static_cast<int>(counts.size()));
  std::vector<ColorWord> list;
  for (const int t : {threshold, 20, 15, 10, 5, 2, 1, 0}) {
    if (t > threshold || (t == threshold && !list.empty())) continue;
    if (t < threshold && static_cast<int>(list.size()) >= n) break;
    list.clear();
    for (const auto& [key, count] : counts)
      if (count > t) list.push_back(ColorOfKey(key));
  }
  reference::SelectSpreadColors(list, n);
  std::vector<ColorWord> chosen(list.begin(), list.begin() + std::min<size_t>(n, list.size()));
  PaletteRecord palette = MakePalette(chosen);
  palette.palNumEntries = static_cast<uint16_t>(n);
  return palette;
}

TEST(QuantizeColors, MatchesTheLiteralQuantizerOnPhotoLikePictures) {
  std::mt19937 random(5);
  const struct { int width, height, block; } pictures[] = {
      {96, 128, 4}, {256, 48, 3}, {40, 30, 2}, {128, 96, 8}, {16, 16, 1}};
  for (const auto& p : pictures) {
    const auto image = MakePhotoLikeImage(p.width, p.height, static_cast<uint32_t>(random()), p.block);
    // The same picture as an indexed image, read through its palette.
    TDibGraphic indexed;
    indexed.NewImage(p.width, p.height, ImageFormat::imfPalette8, nullptr, 72, 72);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) indexed.SetPixel(x, y, image->GetPixel(x, y));
    for (const TDibGraphic* source : {image.get(), &indexed}) {
      for (int wanted : {256, 16, 2, 300}) {
        PaletteRecord palette{};
        QuantizeColors(*source, palette, static_cast<uint16_t>(wanted), {});
        const PaletteRecord expected = ReferenceQuantize(*source, wanted);
        EXPECT_EQ(std::memcmp(&palette, &expected, sizeof palette), 0)
            << p.width << "x" << p.height << " block " << p.block << " wanted " << wanted
            << " format " << int(source->Format());
      }
    }
  }
}
