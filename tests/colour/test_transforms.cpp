// TImageTransform, TImageFormatTransform and TNegativeTransform.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "palettes/default_palettes.h"
#include "colour/dither.h"
#include "colour/image_format_transform.h"
#include "colour/negative_transform.h"
#include "palettes/palette_converter.h"
#include "colour/quantizer.h"
#include "colour_test_support.h"

using namespace colour_test;

namespace {

// A transform whose progress reports are recorded.
template <class Transform>
struct Recorded {
  // The recorder reads no result from here; it is public so that a test sets the options and calls
  // Apply on it directly.
  Transform transform;
  // Percentages in the order they were heard, which lets a test compare a whole run with one list.
  std::vector<int> reports;
  // The handler captures this, so a Recorded has to stay where it was built: a copy would carry a
  // handler that still writes into the first object's reports. The sender check shows that a
  // transform hands itself to its handler and not some copy.
  Recorded() {
    transform.OnProgress = [this](TImageTransform& sender, uint8_t percent) {
      EXPECT_EQ(&sender, &transform);
      reports.push_back(percent);
    };
  }
};

// Takes whole stored rows, RowSize times Height, so bytes or bits past the last visible pixel of a
// row are compared as well. The result is a copy and stays valid as a snapshot after the image
// changes.
std::vector<uint8_t> PixelBytes(const TDibGraphic& image) {
  const size_t size = static_cast<size_t>(image.RowSize()) * image.Height();
  return std::vector<uint8_t>(image.Bits(), image.Bits() + size);
}

// Compares the complete record, including entries beyond palNumEntries. Two palettes with the same
// used colours but different leftovers count as different.
bool SamePalette(const PaletteRecord& a, const PaletteRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool AllZero(const PaletteRecord& p) {
  const PaletteRecord zero{};
  return SamePalette(p, zero);
}

// A picture of `colours` distinct cells, three pixels each, in rows of `width`.
std::unique_ptr<TDibGraphic> CellsPicture(int colours, int width) {
  // The height rounds up so that every cell gets its three pixels: 20 cells in rows of 20 are 60
  // pixels and 3 rows, 5 cells in rows of 3 are 5 rows.
  const int pixels = colours * 3;
  return MakeRgbImage(width, (pixels + width - 1) / width, [&](int x, int y) {
    // The modulo refills from cell 0 when the last row is longer than the cells need.
    const int i = (y * width + x) / 3 % colours;
    // A step of 8 moves a channel by one five-bit level, so neighbouring cells do not fall
    // together: cell 33 has red 8 and green 8. At 1024 cells green would reach 256 and wrap to 0,
    // repeating cell 0.
    return MakeColorWord(static_cast<uint8_t>(8 * (i % 32)), static_cast<uint8_t>(8 * (i / 32)), 100);
  });
}

}  // namespace

// A transform that does not override ApplyOnDest.
class TUnfinishedTransform : public TImageTransform {};

// Both rows are called through a reference to the base, so the class name in the message has to
// come from the object's runtime type.
TEST(TImageTransform, ApplyOnDestOfTheBaseNamesTheClass) {
  TImageTransform plain;
  TUnfinishedTransform derived;
  const auto source = MakeRgbImage(2, 2, [](int, int) { return Gray(1); });
  const struct {
    TImageTransform& transform;
    const char* message;
  } rows[] = {{plain, "Method \"ApplyOnDest\" not implemented for TImageTransform class"},
              {derived, "Method \"ApplyOnDest\" not implemented for TUnfinishedTransform class"}};
  for (const auto& row : rows) {
    TDibGraphic dest;
    try {
      row.transform.ApplyOnDest(*source, dest);
      // A non-fatal failure, so the second row still runs when the first does not throw.
      ADD_FAILURE() << "no exception for " << row.message;
    } catch (const EVazodereError& e) {
      EXPECT_EQ(e.Message(), row.message);
    }
  }
  EXPECT_EQ(TNegativeTransform().ClassName(), "TNegativeTransform");
}

// The base's ApplyOnDest throws, and Apply must let that exception out before it has changed the
// format or any pixel of the caller's image.
TEST(TImageTransform, FailedApplyLeavesTheImageAsItWas) {
  TImageTransform transform;
  const auto image = MakeRgbImage(3, 2, [](int x, int y) { return Gray(10 * x + y); });
  const auto before = PixelBytes(*image);
  EXPECT_THROW(transform.Apply(*image), EVazodereError);
  EXPECT_EQ(image->Format(), ImageFormat::imfRgb24);
  EXPECT_EQ(PixelBytes(*image), before);
}

TEST(TImageTransform, ReportProgressComputesClampsAndSkipsRepeats) {
  Recorded<TImageTransform> r;
  TImageTransform& t = r.transform;
  // A new transform starts at 0, and a first report of 0 would be dropped as a repeat. 255 lies
  // outside 0 to 100, so any first value counts as new.
  t.LastPercent = 255;
  EXPECT_EQ(t.ReportProgress(0, 0, 100), 0);
  EXPECT_EQ(t.ReportProgress(0, 0, 100), 0);    // unchanged: not reported again
  EXPECT_EQ(t.ReportProgress(1, 0, 3), 33);     // truncated
  EXPECT_EQ(t.ReportProgress(-5, 0, 3), 0);     // clamped below
  EXPECT_EQ(t.ReportProgress(150, 0, 99), 100);  // clamped above
  // With both ends equal there is no span to divide by. The value is already 100 from the call
  // before, so the handler does not hear it again.
  EXPECT_EQ(t.ReportProgress(0, 0, 0), 100);    // an empty range counts as done
  EXPECT_EQ(t.LastPercent, 100);
  // Six calls give four reports: the second 0 and the second 100 repeat the value before them. The
  // drop from 33 back to 0 is reported, so a report may go down.
  EXPECT_EQ(r.reports, (std::vector<int>{0, 33, 0, 100}));

  // With a handler this call would give 50; the 0 returned and the untouched LastPercent show that
  // the work is skipped.
  TImageTransform silent;  // no handler: nothing computed, nothing stored
  EXPECT_EQ(silent.ReportProgress(50, 0, 100), 0);
  EXPECT_EQ(silent.LastPercent, 0);
}

TEST(TImageFormatTransform, StartsWithTheDefaults) {
  TImageFormatTransform t;
  EXPECT_EQ(t.TargetFormat, ImageFormat::imfRgb24);
  EXPECT_TRUE(t.Quantize);
  EXPECT_TRUE(t.Dither);
  // The all-zero palette stands for "none given", which makes a non-quantizing conversion fall
  // back on the format's default palette.
  EXPECT_TRUE(AllZero(t.TargetPalette));
  EXPECT_FALSE(t.OnProgress);
  EXPECT_EQ(t.LastPercent, 0);
  EXPECT_EQ(t.ClassName(), "TImageFormatTransform");
}

TEST(TImageFormatTransform, ImageAlreadyInTheFormatKeepsItsOwnPalette) {
  StartImageModulesOnce();
  std::vector<ColorWord> own;
  // Red climbs in steps of 6 to 234, which still fits a byte, so the 40 entries all differ.
  for (int i = 0; i < 40; ++i) own.push_back(MakeColorWord(static_cast<uint8_t>(6 * i), 7, 9));
  const PaletteRecord palette = MakePalette(own);
  TDibGraphic image;
  image.NewImage(5, 4, ImageFormat::imfPalette8, &palette, 72, 72);
  // The largest index is 4 * 7 + 3 = 31, so every pixel points at one of the 40 entries.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) image.SetPixelIndex(x, y, (x * 7 + y) % 40);
  const auto before = PixelBytes(image);

  Recorded<TImageFormatTransform> r;
  r.transform.TargetFormat = ImageFormat::imfPalette8;
  r.transform.Apply(image);
  EXPECT_TRUE(SamePalette(image.Palette(), palette));
  EXPECT_EQ(PixelBytes(image), before);
  // Quantize and Dither are on by default, yet no step runs: not even the 0 and 100 of a real
  // conversion are heard, and TargetPalette is not filled.
  EXPECT_TRUE(r.reports.empty());
  EXPECT_TRUE(AllZero(r.transform.TargetPalette));
}

TEST(TImageFormatTransform, QuantizingConversionKeepsTheChosenPalette) {
  const auto image = MakePhotoLikeImage(48, 32, 21, 4);
  PaletteRecord expected{};
  QuantizeColors(*image, expected, 256, {});
  // Built again from the same arguments, because Apply overwrites the first picture and the
  // dithering below needs the true colours.
  const auto original = MakePhotoLikeImage(48, 32, 21, 4);

  TImageFormatTransform t;
  t.TargetFormat = ImageFormat::imfPalette8;
  t.Apply(*image);
  EXPECT_EQ(image->Format(), ImageFormat::imfPalette8);
  EXPECT_EQ(image->Width(), 48);
  EXPECT_EQ(image->Height(), 32);
  EXPECT_EQ(image->XDpi(), 72);
  EXPECT_TRUE(SamePalette(t.TargetPalette, expected));
  EXPECT_TRUE(SamePalette(image->Palette(), expected));

  // The result is the dithering pass into an image of that palette.
  TDibGraphic dithered;
  dithered.NewImage(48, 32, ImageFormat::imfPalette8, &expected, 72, 72);
  DitherImage(*original, dithered, {});
  // Equal bytes mean that Apply adds nothing to the two steps: quantize first, then dither against
  // the finished palette.
  EXPECT_EQ(PixelBytes(*image), PixelBytes(dithered));
}

// A non-quantizing conversion to a palette format with an empty TargetPalette fills it
// with the format's default palette and leaves it there.
struct DefaultPaletteCase {
  const char* name;
  ImageFormat format;
  int entries;
};

// GoogleTest finds this overload through the type's namespace and shows the row's name in place of
// its raw bytes.
void PrintTo(const DefaultPaletteCase& row, std::ostream* os) { *os << row.name; }

class NonQuantizingConversion : public testing::TestWithParam<DefaultPaletteCase> {};

TEST_P(NonQuantizingConversion, LeavesTheDefaultPaletteInTargetPalette) {
  const auto image = MakePhotoLikeImage(20, 10, 4, 2);
  TImageFormatTransform t;
  t.TargetFormat = GetParam().format;
  t.Quantize = false;
  t.Apply(*image);
  EXPECT_EQ(t.TargetPalette.palNumEntries, GetParam().entries);
  EXPECT_TRUE(SamePalette(t.TargetPalette, DefaultPalette(GetParam().format)));
  EXPECT_TRUE(SamePalette(image->Palette(), DefaultPalette(GetParam().format)));
}

INSTANTIATE_TEST_SUITE_P(Formats, NonQuantizingConversion,
                         testing::Values(DefaultPaletteCase{"palette8", ImageFormat::imfPalette8, 256},
                                         DefaultPaletteCase{"palette4", ImageFormat::imfPalette4, 16}),
                         RowName());

TEST(TImageFormatTransform, NonQuantizingConversionUsesTheCallersPalette) {
  const auto image = MakePhotoLikeImage(20, 10, 4, 2);
  // Three entries for a format with room for sixteen: the palette must come through as it is,
  // neither padded nor replaced by the default.
  const PaletteRecord own = MakePalette({Gray(0), Gray(128), MakeColorWord(255, 0, 0)});
  TImageFormatTransform t;
  t.TargetFormat = ImageFormat::imfPalette4;
  t.Quantize = false;
  t.TargetPalette = own;
  t.Apply(*image);
  EXPECT_TRUE(SamePalette(t.TargetPalette, own));
  EXPECT_TRUE(SamePalette(image->Palette(), own));
}

TEST(TImageFormatTransform, TrueColourTargetIsCopiedWithoutDithering) {
  // An 8-bit picture to imfRgb24 with Dither on: the blit gives each pixel its exact
  // palette colour; dithering would have nothing to do, but the blit is what is taken.
  StartImageModulesOnce();
  TDibGraphic image;
  image.NewImage(7, 3, ImageFormat::imfPalette8, nullptr, 72, 72);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 7; ++x) image.SetPixelIndex(x, y, 30 * y + 5 * x);
  // Read before Apply, which replaces the indexed pixels these colours come from.
  std::vector<ColorWord> colours;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 7; ++x) colours.push_back(image.GetPixel(x, y));

  // The defaults are what is wanted here: imfRgb24 as target, with Quantize and Dither both on.
  TImageFormatTransform t;
  t.Apply(image);
  ASSERT_EQ(image.Format(), ImageFormat::imfRgb24);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(image.GetPixel(x, y), colours[y * 7 + x]) << x << "," << y;
}

TEST(TImageFormatTransform, WithoutDitherEveryPixelGetsAColourOfThePalette) {
  const auto source = MakePhotoLikeImage(12, 6, 8, 2);
  TImageFormatTransform t;
  t.TargetFormat = ImageFormat::imfPalette8;
  t.Dither = false;
  TDibGraphic dest;
  t.ApplyOnDest(*source, dest);
  ASSERT_EQ(dest.Format(), ImageFormat::imfPalette8);
  // TargetPalette holds the quantized palette only after ApplyOnDest has run. Indices are
  // compared, not colours, so equally near entries must be settled the same way as in
  // NearestIndex.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 12; ++x)
      EXPECT_EQ(dest.GetPixelIndex(x, y), TRgbToPaletteConverter::NearestIndex(t.TargetPalette, source->GetPixel(x, y)));
}

TEST(TImageFormatTransform, EmptyPictureCannotBeConvertedAndStaysEmpty) {
  StartImageModulesOnce();
  TDibGraphic empty;
  Recorded<TImageFormatTransform> r;
  // No NewImage was called, so there is no picture to convert. The recorder keeps a handler
  // attached, so the failing path runs with progress switched on.
  EXPECT_THROW(r.transform.Apply(empty), EVazodereError);
  EXPECT_TRUE(empty.Empty());
}

TEST(TImageFormatTransform, ApplyOnDestWithOneImageForBothWorksOnACopy) {
  const auto image = MakePhotoLikeImage(16, 8, 2, 2);
  const auto copy = MakePhotoLikeImage(16, 8, 2, 2);
  TImageFormatTransform t;
  t.TargetFormat = ImageFormat::imfGray8;
  TDibGraphic expected;
  t.ApplyOnDest(*copy, expected);
  // Preparing the destination would wipe the source if both were used directly. The twin picture
  // converted above gives the result to match.
  t.ApplyOnDest(*image, *image);
  EXPECT_EQ(PixelBytes(*image), PixelBytes(expected));
}

// The progress a handler hears during a small conversion.
struct ProgressCase {
  const char* name;
  ImageFormat format;
  // The quantize flag shapes the schedule even for gray targets, where it moves the rows into the
  // second half.
  bool quantize, dither;
  int colours, width;  // picture: `colours` distinct cells of three pixels, in rows of `width`
  // The exact list, with repeats already dropped by ReportProgress.
  std::vector<int> expected;
};

void PrintTo(const ProgressCase& row, std::ostream* os) { *os << row.name; }

class ConversionProgress : public testing::TestWithParam<ProgressCase> {};

TEST_P(ConversionProgress, FollowsTheSchedule) {
  const ProgressCase& c = GetParam();
  const auto image = CellsPicture(c.colours, c.width);
  Recorded<TImageFormatTransform> r;
  r.transform.TargetFormat = c.format;
  r.transform.Quantize = c.quantize;
  r.transform.Dither = c.dither;
  r.transform.Apply(*image);
  // The schedules open with 0 although a new transform's LastPercent is 0 as well, so the opening
  // report must not be lost as a repeat.
  EXPECT_EQ(r.reports, c.expected);
}

// For five gray rows with Quantize on, rows 0 to 4 land on positions 2, 2, 3, 3, 4 of 4, that is
// 50, 50, 75, 75, 100; without the repeats 50, 75, 100 remain. With Quantize off the positions are
// the rows themselves, in steps of 25.
INSTANTIATE_TEST_SUITE_P(
    Schedules, ConversionProgress,
    testing::Values(
        // 20 candidates for 16 colours: picks at q = i * 100 div 16 fill the first half
        // (q div 2), then the 3 rows the second half: row y at y + (2 - y) div 2 of 0..2.
        ProgressCase{"quantize_and_dither",
                     ImageFormat::imfPalette4, true, true, 20, 20,
                     {0, 3, 6, 9, 12, 15, 18, 21, 25, 28, 31, 34, 37, 40, 43, 46, 50, 100}},
        // Without dithering the picks fill 0..99, then the blit and 100.
        ProgressCase{"quantize_without_dither",
                     ImageFormat::imfPalette4, true, false, 20, 20,
                     {0, 6, 12, 18, 25, 31, 37, 43, 50, 56, 62, 68, 75, 81, 87, 93, 100}},
        // 5 rows, Quantize on but nothing to quantize for gray: rows still fill the
        // second half only: y + (4 - y) div 2 of 0..4.
        ProgressCase{"gray_rows_with_quantize_on", ImageFormat::imfGray8, true, true, 5, 3, {0, 50, 75, 100}},
        ProgressCase{"gray_rows_with_quantize_off", ImageFormat::imfGray8, false, true, 5, 3, {0, 25, 50, 75, 100}},
        // Few candidates: no selection, no reports from it.
        ProgressCase{"few_candidates", ImageFormat::imfPalette8, true, true, 5, 3, {0, 50, 75, 100}},
        // A single row: the empty range of the rows counts as done.
        ProgressCase{"single_row", ImageFormat::imfGray8, false, true, 1, 3, {0, 100}}),
    RowName());

// ---- TNegativeTransform ----------------------------------------------------------------

struct NegativeCase {
  const char* name;
  ImageFormat format;
};

void PrintTo(const NegativeCase& row, std::ostream* os) { *os << row.name; }

class NegativeTransform : public testing::TestWithParam<NegativeCase> {};

TEST_P(NegativeTransform, InvertsOnceAndRestoresWhenAppliedTwice) {
  StartImageModulesOnce();
  std::mt19937 random(17);
  const ImageFormat format = GetParam().format;
  TDibGraphic image;
  // Thirteen pixels do not fill whole bytes at one or four bits each, so rows end in unused bits.
  image.NewImage(13, 5, format, nullptr, 72, 72);
  // Random bytes are valid in each format: a nibble or byte is always a possible index. Unused row
  // ends are filled too and take part in the comparisons below.
  for (size_t i = 0; i < PixelBytes(image).size(); ++i) image.Bits()[i] = static_cast<uint8_t>(random());
  const auto pixels = PixelBytes(image);
  // A copy taken before Apply, since inverting an indexed image changes its palette.
  const PaletteRecord palette = image.Palette();
  std::vector<ColorWord> colours;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 13; ++x) colours.push_back(image.GetPixel(x, y));

  TNegativeTransform negative;
  negative.Apply(image);
  ASSERT_EQ(image.Format(), format);
  const auto once = PixelBytes(image);
  for (size_t i = 0; i < pixels.size(); ++i) {
    switch (format) {
      case ImageFormat::imfBilevel:
      case ImageFormat::imfGray4:  // every nibble v becomes 15 - v
        // Flipping all bits handles both nibbles at once: 0x3A becomes 0xC5, so 3 turns into 12
        // and 10 into 5. For bilevel it swaps the two values of eight pixels.
        EXPECT_EQ(once[i], static_cast<uint8_t>(~pixels[i])) << i;
        break;
      case ImageFormat::imfGray8:
        EXPECT_EQ(once[i], 255 - pixels[i]) << i;
        break;
      case ImageFormat::imfPalette4:
      // The inversion happens in the palette, so the colours are checked through GetPixel further
      // down.
      case ImageFormat::imfPalette8:  // pixels stay
        EXPECT_EQ(once[i], pixels[i]) << i;
        break;
      // For imfRgb24 the colour comparison below does the work, without relying on the byte
      // layout.
      default: break;
    }
  }
  if (format == ImageFormat::imfPalette4 || format == ImageFormat::imfPalette8 ||
      format == ImageFormat::imfRgb24) {
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 13; ++x) {
        const ColorWord was = colours[y * 13 + x];
        EXPECT_EQ(image.GetPixel(x, y), MakeColorWord(255 - RedOf(was), 255 - GreenOf(was), 255 - BlueOf(was)));
      }
  }

  negative.Apply(image);
  // 255 - (255 - v) is v, so the second pass must bring back every stored byte, unused row ends
  // included, and the full palette record.
  EXPECT_EQ(PixelBytes(image), pixels);
  EXPECT_TRUE(SamePalette(image.Palette(), palette));
  EXPECT_EQ(image.XDpi(), 72);
}

INSTANTIATE_TEST_SUITE_P(Formats, NegativeTransform,
                         testing::Values(NegativeCase{"bilevel", ImageFormat::imfBilevel},
                                         NegativeCase{"gray4", ImageFormat::imfGray4},
                                         NegativeCase{"gray8", ImageFormat::imfGray8},
                                         NegativeCase{"palette4", ImageFormat::imfPalette4},
                                         NegativeCase{"palette8", ImageFormat::imfPalette8},
                                         NegativeCase{"rgb24", ImageFormat::imfRgb24}),
                         RowName());

TEST(TNegativeTransform, ReportsRowsOrOnlyTheEnds) {
  Recorded<TNegativeTransform> rows;
  const auto image = MakeRgbImage(4, 3, [](int, int) { return Gray(3); });
  rows.transform.Apply(*image);
  // Rows 0, 1 and 2 of the range 0..2 give 0, 50 and 100.
  EXPECT_EQ(rows.reports, (std::vector<int>{0, 50, 100}));

  Recorded<TNegativeTransform> palette;
  TDibGraphic indexed;
  indexed.NewImage(4, 3, ImageFormat::imfPalette8, nullptr, 72, 72);
  palette.transform.Apply(indexed);
  // An indexed image has no rows to walk, as its pixels stay, which leaves the two ends.
  EXPECT_EQ(palette.reports, (std::vector<int>{0, 100}));
}

TEST(TNegativeTransform, ApplyOnDestLeavesTheSourceAlone) {
  const auto source = MakeRgbImage(3, 2, [](int x, int y) { return Gray(40 * x + y); });
  const auto before = PixelBytes(*source);
  TNegativeTransform negative;
  TDibGraphic dest;
  negative.ApplyOnDest(*source, dest);
  EXPECT_EQ(PixelBytes(*source), before);
  // Pixel (2, 1) was 40 * 2 + 1 = 81, so its negative is 174.
  EXPECT_EQ(dest.GetPixel(2, 1), Gray(255 - 81));
}
