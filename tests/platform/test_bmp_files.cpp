// TBitmap's BMP files: the layout it writes, round trips for every pixel format, and
// hand-made bad files that must be refused without harm.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/bmp_limits.h"
#include "platform/graphics.h"
#include "platform/sysutils.h"
#include "tests/support/bitmap_helpers.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/little_endian.h"

namespace {

std::vector<uint8_t> Saved(TBitmap& bitmap) {
  TMemoryStream stream;
  bitmap.SaveToStream(stream);
  return std::vector<uint8_t>(stream.Memory(), stream.Memory() + stream.Size());
}

void LoadBytes(TBitmap& bitmap, const std::vector<uint8_t>& bytes) {
  TMemoryStream stream;
  if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  stream.SetPosition(0);
  bitmap.LoadFromStream(stream);
}

TColor Pattern(int x, int y) {
  return RGBColor(static_cast<uint8_t>(x * 37 + y), static_cast<uint8_t>(y * 53 + 3),
                  static_cast<uint8_t>(x * y * 11 + 200));
}

// ---- What the writer writes ------------------------------------------------------------------

TEST(BmpWriteTest, EightBitFileHasFullHalftoneTable) {
  TBitmap b;
  b.SetPixelFormat(TPixelFormat::pf24bit);
  b.SetWidth(5);
  b.SetHeight(3);
  b.Canvas().SetPixel(1, 1, RGBColor(0, 0, 255));
  b.SetPixelFormat(TPixelFormat::pf8bit);
  const std::vector<uint8_t> f = Saved(b);
  const uint32_t rowSize = 8, table = 256 * 4;
  ASSERT_EQ(f.size(), 14 + 40 + table + rowSize * 3);
  EXPECT_EQ(f[0], 'B');
  EXPECT_EQ(f[1], 'M');
  EXPECT_EQ(le::Read32(&f[2]), f.size());             // bfSize
  EXPECT_EQ(le::Read32(&f[10]), 14 + 40 + table);     // bfOffBits
  EXPECT_EQ(le::Read32(&f[14]), 40u);                 // biSize
  EXPECT_EQ(le::Read32(&f[18]), 5u);
  EXPECT_EQ(le::Read32(&f[22]), 3u);                  // positive: bottom-up
  EXPECT_EQ(le::Read16(&f[26]), 1);
  EXPECT_EQ(le::Read16(&f[28]), 8);
  EXPECT_EQ(le::Read32(&f[30]), 0u);                  // BI_RGB
  EXPECT_EQ(le::Read32(&f[34]), rowSize * 3);
  EXPECT_EQ(le::Read32(&f[46]), 256u);                // colours used: every entry written
  EXPECT_EQ(0, std::memcmp(&f[54], HalftoneColorTable().data(), table));
  // Pixel (1, 1) of three rows is in the middle row: the second in the file.
  EXPECT_EQ(f[54 + table + rowSize * 1 + 1], 5);
}

TEST(BmpWriteTest, FewerColoursAreWrittenAsFullTable) {
  TBitmap b;
  LoadBytes(b, [] {
    // A 4-bit file with a 3-entry table.
    std::vector<uint8_t> f(14 + 40 + 12 + 4, 0);
    f[0] = 'B';
    f[1] = 'M';
    f[10] = 14 + 40 + 12;
    f[14] = 40;
    f[18] = 1;  // width
    f[22] = 1;  // height
    f[26] = 1;
    f[28] = 4;
    f[46] = 3;  // colours used
    f[54 + 4 + 2] = 0x80;  // entry 1 red
    f[66] = 0x10;          // pixel index 1
    return f;
  }());
  ASSERT_EQ(b.PixelFormat(), TPixelFormat::pf4bit);
  EXPECT_EQ(b.Canvas().Pixel(0, 0), RGBColor(0x80, 0, 0));
  const std::vector<uint8_t> f = Saved(b);
  EXPECT_EQ(le::Read32(&f[46]), 16u);
  EXPECT_EQ(le::Read32(&f[10]), 14u + 40 + 16 * 4);
  EXPECT_EQ(f.size(), 14u + 40 + 16 * 4 + 4);
}

TEST(BmpWriteTest, BitFieldsAndDeviceBitmaps) {
  TBitmap b;
  b.SetPixelFormat(TPixelFormat::pf16bit);
  b.SetWidth(3);
  b.SetHeight(1);
  std::vector<uint8_t> f = Saved(b);
  EXPECT_EQ(le::Read32(&f[30]), BI_BITFIELDS);
  EXPECT_EQ(le::Read32(&f[54]), 0xF800u);
  EXPECT_EQ(le::Read32(&f[58]), 0x07E0u);
  EXPECT_EQ(le::Read32(&f[62]), 0x001Fu);
  EXPECT_EQ(le::Read32(&f[10]), 66u);

  TBitmap device;  // never given a format: the display's, written as 32 bits
  device.SetWidth(2);
  device.SetHeight(2);
  f = Saved(device);
  EXPECT_EQ(le::Read16(&f[28]), 32);
  EXPECT_EQ(le::Read32(&f[30]), BI_RGB);
  EXPECT_EQ(le::Read32(&f[46]), 0u);
  EXPECT_EQ(f.size(), 54u + 16);
  EXPECT_EQ(le::Read32(&f[54]), 0x00FFFFFFu);  // white

  TBitmap empty;  // nothing to write
  EXPECT_TRUE(Saved(empty).empty());
}

// ---- Round trips ---------------------------------------------------------------------------

struct RoundTripCase {
  const char* name;
  TPixelFormat format;
};

class BmpRoundTripTest : public testing::TestWithParam<RoundTripCase> {};

TEST_P(BmpRoundTripTest, SaveThenLoadGivesTheSamePixelsAndFormat) {
  const TPixelFormat format = GetParam().format;
  TBitmap b;
  b.SetPixelFormat(format);
  b.SetWidth(13);  // odd widths exercise the row padding
  b.SetHeight(7);
  Fill(b, Pattern);
  TBitmap loaded;
  LoadBytes(loaded, Saved(b));
  // A device bitmap comes back as a 32-bit DIB; everything else in its own format.
  EXPECT_EQ(loaded.PixelFormat(),
            format == TPixelFormat::pfDevice ? TPixelFormat::pf32bit : format);
  ASSERT_EQ(loaded.Width(), 13);
  ASSERT_EQ(loaded.Height(), 7);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 13; ++x)
      ASSERT_EQ(loaded.Canvas().Pixel(x, y), b.Canvas().Pixel(x, y)) << x << "," << y;
  // Saving the loaded bitmap again gives the same bytes (device bitmaps aside).
  if (format != TPixelFormat::pfDevice) {
    EXPECT_EQ(Saved(loaded), Saved(b));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, BmpRoundTripTest,
    testing::Values(RoundTripCase{"device", TPixelFormat::pfDevice},
                    RoundTripCase{"bits1", TPixelFormat::pf1bit},
                    RoundTripCase{"bits4", TPixelFormat::pf4bit},
                    RoundTripCase{"bits8", TPixelFormat::pf8bit},
                    RoundTripCase{"bits15", TPixelFormat::pf15bit},
                    RoundTripCase{"bits16", TPixelFormat::pf16bit},
                    RoundTripCase{"bits24", TPixelFormat::pf24bit},
                    RoundTripCase{"bits32", TPixelFormat::pf32bit}),
    [](const testing::TestParamInfo<RoundTripCase>& p) { return std::string(p.param.name); });

TEST(BmpFileTest, SaveToFileAndLoadFromFile) {
  const std::string path = testing::TempDir() + "platform_round_trip.bmp";
  TBitmap b;
  b.SetPixelFormat(TPixelFormat::pf24bit);
  b.SetWidth(4);
  b.SetHeight(4);
  Fill(b, Pattern);
  b.SaveToFile(path);
  TBitmap loaded;
  loaded.LoadFromFile(path);
  EXPECT_EQ(loaded.Canvas().Pixel(3, 2), Pattern(3, 2));
  std::filesystem::remove(path);
}

TEST(BmpFileTest, MissingFileNamesThePath) {
  TBitmap b;
  const std::string path = testing::TempDir() + "no such folder/none.bmp";
  try {
    b.LoadFromFile(path);
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file " + path);
  }
}

TEST(BmpFileTest, TopDownRowsAreTurnedBottomUp) {
  TBitmap top, bottom;
  top.LoadFromFile(TestData("bmpsuite/g/pal8topdown.bmp"));
  bottom.LoadFromFile(TestData("bmpsuite/g/pal8.bmp"));
  ASSERT_EQ(top.Height(), bottom.Height());
  for (int y = 0; y < top.Height(); ++y)
    ASSERT_EQ(0, std::memcmp(top.ScanLine(y), bottom.ScanLine(y), top.RowSize())) << y;
  // Saved bottom-up with a positive height.
  const std::vector<uint8_t> f = Saved(top);
  EXPECT_EQ(static_cast<int32_t>(le::Read32(&f[22])), 64);
}

TEST(BmpFileTest, RleIsHeldInTheDisplayFormat) {
  TBitmap b;
  b.LoadFromFile(TestData("bmpsuite/g/pal8rle.bmp"));
  EXPECT_EQ(b.PixelFormat(), TPixelFormat::pfDevice);
  EXPECT_EQ(b.HandleType(), TBitmapHandleType::bmDDB);
  EXPECT_EQ(b.BitCount(), 32);
}

// ---- Bad files ---------------------------------------------------------------------------------

// A valid 8-bit 2 x 2 file to start each bad case from.
// Its fields sit where the layout puts them: width at 18, height at 22, compression at
// 30, colours used at 46, the table at 54, the pixels at 1078.
std::vector<uint8_t> GoodFile() {
  BmpBuilder bmp;
  bmp.width = 2;
  bmp.height = 2;
  for (int i = 0; i < 256; ++i) bmp.palette.push_back({static_cast<uint8_t>(i), 0, 0});  // red ramp
  bmp.pixels = {7, 0, 0, 0, 0, 0, 0, 0};
  return bmp.Build();
}

using le::Put32;

// An RLE8 file of 4 x 2 pixels with the given run data.
std::vector<uint8_t> RleFile(const std::vector<uint8_t>& runs) {
  std::vector<uint8_t> f = GoodFile();
  f.resize(1078);
  f.insert(f.end(), runs.begin(), runs.end());
  Put32(f, 2, static_cast<uint32_t>(f.size()));
  Put32(f, 18, 4);
  Put32(f, 30, BI_RLE8);
  Put32(f, 34, static_cast<uint32_t>(runs.size()));
  return f;
}

struct BadCase {
  const char* name;
  std::function<std::vector<uint8_t>()> make;
};

class BmpBadFileTest : public testing::TestWithParam<BadCase> {};

TEST_P(BmpBadFileTest, RefusedAndBitmapUnchanged) {
  TBitmap b;
  LoadBytes(b, GoodFile());
  ASSERT_EQ(b.Canvas().Pixel(0, 1), RGBColor(7, 0, 0));
  try {
    LoadBytes(b, GetParam().make());
    FAIL() << "loaded";
  } catch (const EInvalidGraphic& e) {
    EXPECT_STREQ(e.what(), "Bitmap image is not valid");
  }
  EXPECT_EQ(b.Width(), 2);
  EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf8bit);
  EXPECT_EQ(b.Canvas().Pixel(0, 1), RGBColor(7, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BmpBadFileTest,
    testing::Values(
        BadCase{"empty", [] { return std::vector<uint8_t>{}; }},
        BadCase{"not_bm", [] { auto f = GoodFile(); f[1] = 'A'; return f; }},
        BadCase{"header_only", [] { auto f = GoodFile(); f.resize(30); return f; }},
        BadCase{"header_size_20", [] { auto f = GoodFile(); Put32(f, 14, 20); return f; }},
        BadCase{"header_past_end", [] { auto f = GoodFile(); Put32(f, 14, 5000); return f; }},
        BadCase{"two_planes", [] { auto f = GoodFile(); f[26] = 2; return f; }},
        BadCase{"bits_2", [] { auto f = GoodFile(); f[28] = 2; return f; }},
        BadCase{"zero_width", [] { auto f = GoodFile(); Put32(f, 18, 0); return f; }},
        BadCase{"zero_height", [] { auto f = GoodFile(); Put32(f, 22, 0); return f; }},
        BadCase{"most_negative_height", [] { auto f = GoodFile(); Put32(f, 22, 0x80000000u); return f; }},
        BadCase{"size_overflows", [] { auto f = GoodFile(); Put32(f, 18, 0x7FFFFFFF); Put32(f, 22, 0x7FFFFFFF); return f; }},
        BadCase{"over_a_gigabyte", [] { auto f = GoodFile(); Put32(f, 18, 40000); Put32(f, 22, 40000); return f; }},
        BadCase{"pixels_truncated", [] { auto f = GoodFile(); f.resize(f.size() - 1); return f; }},
        BadCase{"colour_table_past_end", [] { auto f = GoodFile(); Put32(f, 46, 0x10000000); return f; }},
        BadCase{"pixels_offset_past_end", [] { auto f = GoodFile(); Put32(f, 10, 100000); return f; }},
        BadCase{"pixels_offset_inside_header", [] { auto f = GoodFile(); Put32(f, 10, 20); return f; }},
        BadCase{"unknown_compression", [] { auto f = GoodFile(); Put32(f, 30, 4); return f; }},
        BadCase{"bitfields_at_8_bits", [] { auto f = GoodFile(); Put32(f, 30, BI_BITFIELDS); return f; }},
        BadCase{"rle8_at_4_bits", [] { auto f = RleFile({0, 1}); f[28] = 4; return f; }},
        BadCase{"rle_top_down", [] { auto f = RleFile({0, 1}); Put32(f, 22, static_cast<uint32_t>(-2)); return f; }},
        BadCase{"rle_run_past_row", [] { return RleFile({5, 1, 0, 1}); }},
        BadCase{"rle_absolute_past_row", [] { return RleFile({0, 5, 1, 2, 3, 4, 5, 0, 0, 1}); }},
        BadCase{"rle_absolute_past_data", [] { return RleFile({0, 4, 1, 2}); }},
        BadCase{"rle_run_past_picture", [] { return RleFile({0, 0, 0, 0, 2, 1, 0, 1}); }},
        BadCase{"rle_delta_past_picture", [] { return RleFile({0, 2, 0, 3, 0, 1}); }},
        BadCase{"rle_delta_past_row", [] { return RleFile({0, 2, 5, 0, 0, 1}); }}),
    [](const testing::TestParamInfo<BadCase>& p) { return std::string(p.param.name); });

TEST(BmpRleTest, RunsDeltasAndLeftOutPixels) {
  // Bottom row: a run of one index 3, then absolute 9, 8, 7 (padded), end of line;
  // top row: delta right 1, a run of one index 5, end of bitmap.
  TBitmap b;
  LoadBytes(b, RleFile({1, 3, 0, 3, 9, 8, 7, 0, 0, 0, 0, 2, 1, 0, 1, 5, 0, 1}));
  EXPECT_EQ(b.Canvas().Pixel(0, 1), RGBColor(3, 0, 0));
  EXPECT_EQ(b.Canvas().Pixel(1, 1), RGBColor(9, 0, 0));
  EXPECT_EQ(b.Canvas().Pixel(2, 1), RGBColor(8, 0, 0));
  EXPECT_EQ(b.Canvas().Pixel(3, 1), RGBColor(7, 0, 0));
  // Pixels the runs leave out show entry 0.
  EXPECT_EQ(b.Canvas().Pixel(0, 0), RGBColor(0, 0, 0));
  EXPECT_EQ(b.Canvas().Pixel(1, 0), RGBColor(5, 0, 0));
  EXPECT_EQ(b.Canvas().Pixel(3, 0), RGBColor(0, 0, 0));
}

// The bounds of what a BMP file can hold, at their edges; the corpus (v/) has the files.
TEST(BmpLimitsTest, RowsMustFitAndLongRunLengthPicturesNeedTheirBytes) {
  struct Rows {
    int64_t fileSize, offset, rowBytes, rows;
    bool fits;
  } rows[] = {
      {54 + 4 * 10, 54, 4, 10, true},        // exactly whole
      {54 + 4 * 10 - 1, 54, 4, 10, false},   // one byte short
      {4096, 54, 90000, 30000, false},       // the 30000 x 30000 24-bit lie
      {100, 200, 4, 1, false},               // data offset past the end
      {int64_t{1} << 40, 54, int64_t{1} << 31, int64_t{1} << 31, false},  // no overflow
  };
  for (const Rows& r : rows)
    EXPECT_EQ(bmp::UncompressedRowsFit(r.fileSize, r.offset, r.rowBytes, r.rows), r.fits)
        << r.fileSize << " " << r.rowBytes << " x " << r.rows;

  struct Runs {
    int64_t bytes, width, height;
    bool plausible;
  } runs[] = {
      {2, 4096, 4096, true},                    // 2^24 pixels: taken at any length
      {2, 4097, 4096, false},                   // one row more needs its bytes
      {(4097 * 4096 + 254) / 255 * 2, 4097, 4096, true},
      {(4097 * 4096 + 254) / 255 * 2 - 1, 4097, 4096, false},
      {58, 16384, 16384, false},                // the 120-byte file's lie
      {0, 0x7FFFFFFF, 0x7FFFFFFF, false},
  };
  for (const Runs& r : runs)
    EXPECT_EQ(bmp::RunLengthStreamPlausible(r.bytes, r.width, r.height), r.plausible)
        << r.bytes << " bytes for " << r.width << " x " << r.height;
}

}  // namespace
