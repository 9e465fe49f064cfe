// The Floyd-Steinberg pass: error shares, clamping, row ends, and the pass against a plain reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "palettes/default_palettes.h"
#include "colour/dither.h"
#include "palettes/palette_converter.h"
#include "colour_test_support.h"

using namespace colour_test;

namespace {

// The plain reference pass: GetPixel and SetPixel on the images, six arrays.
void ReferenceDither(const TDibGraphic& source, TDibGraphic& dest) {
  const int w = source.Width(), h = source.Height();
  std::vector<int> cur[3], next[3];
  for (int k = 0; k < 3; ++k) cur[k].assign(w, 0), next[k].assign(w, 0);
  auto channel = [](ColorWord c, int k) { return k == 0 ? RedOf(c) : k == 1 ? GreenOf(c) : BlueOf(c); };
  auto colour = [&](int x) {
    return MakeColorWord(static_cast<uint8_t>(cur[0][x]), static_cast<uint8_t>(cur[1][x]),
                         static_cast<uint8_t>(cur[2][x]));
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const ColorWord c = source.GetPixel(x, y);
      for (int k = 0; k < 3; ++k) {
        cur[k][x] = std::clamp(next[k][x] + channel(c, k), 0, 255);
        next[k][x] = 0;
      }
    }
    dest.SetPixel(0, y, colour(0));
    for (int x = 1; x <= w - 2; ++x) {
      dest.SetPixel(x, y, colour(x));
      const ColorWord p = dest.GetPixel(x, y);
      for (int k = 0; k < 3; ++k) {
        const int e = cur[k][x] - channel(p, k);
        cur[k][x + 1] = std::clamp(cur[k][x + 1] + (7 * e) / 16, 0, 255);
        next[k][x - 1] += (3 * e) / 16;
        next[k][x] += (5 * e) / 16;
        next[k][x + 1] += e / 16;
      }
    }
    if (w >= 2) dest.SetPixel(w - 1, y, colour(w - 1));
  }
}

std::unique_ptr<TDibGraphic> NewLike(const TDibGraphic& source, ImageFormat format,
                                     const PaletteRecord* palette) {
  auto dest = std::make_unique<TDibGraphic>();
  dest->NewImage(source.Width(), source.Height(), format, palette, 72, 72);
  return dest;
}

// Gray levels of row y of an image, read back as the red channel.
std::vector<int> GrayRow(const TDibGraphic& image, int y) {
  std::vector<int> row;
  for (int x = 0; x < image.Width(); ++x) row.push_back(RedOf(image.GetPixel(x, y)));
  return row;
}

// All 256 grays except those in [gapFirst, gapLast]: every other gray is stored exactly,
// so the rows read back show the wanted colours the errors produced.
PaletteRecord GraysWithGap(int gapFirst, int gapLast) {
  std::vector<ColorWord> grays;
  for (int v = 0; v < 256; ++v)
    if (v < gapFirst || v > gapLast) grays.push_back(Gray(v));
  return MakePalette(grays);
}

}  // namespace

// One pixel with an error of +5 or -5 in a field of 50: its shares go 7/16 right,
// 3/16 below left, 5/16 below and 1/16 below right, each truncated toward zero.
struct ShareCase {
  const char* name;
  int value, gapFirst, gapLast;   // the pixel (1, 0) and the grays missing from the palette
  std::vector<int> row0, row1;    // stored grays
};

void PrintTo(const ShareCase& row, std::ostream* os) { *os << row.name; }

class DitherShares : public testing::TestWithParam<ShareCase> {};

TEST_P(DitherShares, AreTruncatedOneByOne) {
  const ShareCase& c = GetParam();
  const auto source = MakeRgbImage(4, 2, [&](int x, int y) { return Gray(x == 1 && y == 0 ? c.value : 50); });
  const PaletteRecord palette = GraysWithGap(c.gapFirst, c.gapLast);
  const auto dest = NewLike(*source, ImageFormat::imfPalette8, &palette);
  DitherImage(*source, *dest, {});
  EXPECT_EQ(GrayRow(*dest, 0), c.row0);
  EXPECT_EQ(GrayRow(*dest, 1), c.row1);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, DitherShares,
    testing::Values(
        // 105 sits halfway between 100 and 110: the lower index, 100, wins; error +5
        // gives shares 2, 0, 1, 0.
        ShareCase{"plus_five", 105, 101, 109, {50, 100, 52, 50}, {50, 51, 50, 50}},
        // 105 is nearer 110 than 99: error -5 gives shares -2, 0, -1, 0.
        ShareCase{"minus_five", 105, 100, 109, {50, 110, 48, 50}, {50, 49, 50, 50}}),
    RowName());

TEST(DitherImage, NextRowSumsAreClampedOnlyAfterThePixelIsAdded) {
  // Row 0: 200 maps to 255 (error -55): shares -24 right, -10 below left, -17 below,
  // -3 below right. The pixel right of it becomes 60 - 24 = 36, stored exactly. Row 1
  // is all 12: (0,1) 12 - 10 = 2, (1,1) 12 - 17 = -5 -> 0, (2,1) 12 - 3 = 9, (3,1) 12.
  // Clamping the sums before adding the pixel would leave row 1 at 12 throughout.
  std::vector<ColorWord> grays = {Gray(0), Gray(255)};
  for (int v = 1; v < 100; ++v) grays.push_back(Gray(v));
  const PaletteRecord palette = MakePalette(grays);
  const int row0[] = {0, 200, 60, 0};
  const auto source = MakeRgbImage(4, 2, [&](int x, int y) { return Gray(y == 0 ? row0[x] : 12); });
  const auto dest = NewLike(*source, ImageFormat::imfPalette8, &palette);
  DitherImage(*source, *dest, {});
  EXPECT_EQ(GrayRow(*dest, 0), (std::vector<int>{0, 255, 36, 0}));
  EXPECT_EQ(GrayRow(*dest, 1), (std::vector<int>{2, 0, 9, 12}));
}

TEST(DitherImage, BilevelSplitsAt383) {
  // One pixel per row: nothing is diffused, so each row shows the bare decision.
  const ColorWord rows[] = {MakeColorWord(128, 128, 127), MakeColorWord(128, 127, 127),
                            MakeColorWord(255, 128, 0), MakeColorWord(255, 127, 0)};
  const auto source = MakeRgbImage(1, 4, [&](int, int y) { return rows[y]; });
  const auto dest = NewLike(*source, ImageFormat::imfBilevel, nullptr);
  DitherImage(*source, *dest, {});
  EXPECT_EQ(dest->GetPixelIndex(0, 0), 1);
  EXPECT_EQ(dest->GetPixelIndex(0, 1), 0);
  EXPECT_EQ(dest->GetPixelIndex(0, 2), 1);
  EXPECT_EQ(dest->GetPixelIndex(0, 3), 0);
}

TEST(DitherImage, NarrowPicturesAreMappedPixelByPixel) {
  StartImageModulesOnce();
  std::mt19937 random(3);
  for (int width : {1, 2}) {
    const auto source = MakeRgbImage(width, 9, [&](int, int) { return static_cast<ColorWord>(random() & 0xFFFFFF); });
    const PaletteRecord& palette = DefaultPalette(ImageFormat::imfPalette8);
    const auto dest = NewLike(*source, ImageFormat::imfPalette8, nullptr);
    DitherImage(*source, *dest, {});
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < width; ++x)
        EXPECT_EQ(dest->GetPixelIndex(x, y), TRgbToPaletteConverter::NearestIndex(palette, source->GetPixel(x, y)))
            << width << " wide, pixel " << x << "," << y;
  }
}

TEST(DitherImage, CallsBackBeforeEveryRow) {
  const auto source = MakeRgbImage(3, 4, [](int, int) { return Gray(9); });
  const auto dest = NewLike(*source, ImageFormat::imfGray8, nullptr);
  std::vector<int> rows;
  DitherImage(*source, *dest, [&](int y) { rows.push_back(y); });
  EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 3}));
}

TEST(DitherImage, RefusesADestinationOfAnotherSize) {
  const auto source = MakeRgbImage(3, 4, [](int, int) { return Gray(9); });
  TDibGraphic dest;
  dest.NewImage(4, 3, ImageFormat::imfGray8, nullptr, 0, 0);
  EXPECT_THROW(DitherImage(*source, dest, {}), EVazodereError);
}

// The pass against the plain one, for every kind of destination and source.
TEST(DitherImage, MatchesThePassAsWritten) {
  StartImageModulesOnce();
  std::mt19937 random(11);
  const ImageFormat targets[] = {ImageFormat::imfBilevel, ImageFormat::imfGray4, ImageFormat::imfGray8,
                                 ImageFormat::imfPalette4, ImageFormat::imfPalette8, ImageFormat::imfRgb24};
  const struct { int width, height; } sizes[] = {{1, 3}, {2, 2}, {3, 5}, {17, 9}, {64, 40}};
  for (ImageFormat target : targets) {
    for (const auto& size : sizes) {
      for (int sourceKind = 0; sourceKind < 3; ++sourceKind) {
        // Sources: true colour noise, a photo-like picture, an 8-bit picture.
        std::unique_ptr<TDibGraphic> source;
        if (sourceKind == 0) {
          source = MakeRgbImage(size.width, size.height,
                                [&](int, int) { return static_cast<ColorWord>(random() & 0xFFFFFF); });
        } else {
          source = MakePhotoLikeImage(size.width, size.height, static_cast<uint32_t>(random()), 2);
        }
        if (sourceKind == 2) {
          auto indexed = NewLike(*source, ImageFormat::imfPalette8, nullptr);
          for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) indexed->SetPixel(x, y, source->GetPixel(x, y));
          source = std::move(indexed);
        }
        // Random palettes of any length the record holds (an indexed image stores what
        // its writer keeps of a larger index), half of them from a few coarse levels so
        // that repeated entries and equally near entries (ties) are common.
        const int counts[] = {0, 1, 2, 5, 16, 200, 256};
        const int count = counts[random() % 7];
        const bool coarse = random() & 1;
        std::vector<ColorWord> colors;
        for (int i = 0; i < count; ++i) {
          const uint32_t c = static_cast<uint32_t>(random());
          colors.push_back(coarse ? MakeColorWord((c & 3) * 85, (c >> 2 & 3) * 85, (c >> 4 & 1) * 170)
                                  : static_cast<ColorWord>(c & 0xFFFFFF));
        }
        const PaletteRecord palette = MakePalette(colors);
        const PaletteRecord* chosen = (random() & 1) ? &palette : nullptr;

        const auto expected = NewLike(*source, target, chosen);
        ReferenceDither(*source, *expected);
        const auto actual = NewLike(*source, target, chosen);
        DitherImage(*source, *actual, {});
        const size_t bytes = static_cast<size_t>(actual->RowSize()) * actual->Height();
        ASSERT_EQ(std::memcmp(actual->Bits(), expected->Bits(), bytes), 0)
            << "format " << int(target) << " size " << size.width << "x" << size.height << " source "
            << sourceKind;
      }
    }
  }
}
