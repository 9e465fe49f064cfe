// The software GDI: DIB sections, DCs, blits into every format, the halftone table.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi.h"

namespace {

// Checks the software GDI by drawing into tiny bitmaps and reading back pixels, raw bytes and
// header fields. InfoOf builds the zeroed headers that most tests start from, and DibFixture turns
// one into a DC with a selected section. Three conventions run through the expected values:
// COLORREF numbers are 0x00BBGGRR, table entries and pixel bytes put blue first, and a positive
// height means bottom-up rows while a negative one means top-down.
BITMAPINFO InfoOf(int width, int height, int bitCount) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<uint16_t>(bitCount);
  return info;
}

// A DC with a fresh DIB section selected; frees both.
struct DibFixture {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
  explicit DibFixture(const BITMAPINFO& info) {
    void* bits = nullptr;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // A refused header leaves both bitmap and previous null, and a test can assert on bitmap; the
    // destructor then has nothing to select back.
    if (bitmap) previous = SelectObject(dc, bitmap);
  }
  ~DibFixture() {
    // The order matters: DeleteObject refuses a bitmap that is still selected, so the old one goes
    // back into the DC first.
    if (previous) SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

// Entries 0 to 215 are a 6 x 6 x 6 cube at index 36 * red + 6 * green + blue, in steps of 51:
// levels 2, 3, 4 give index 94 and the colour 102, 153, 204. The 40 entries from 216 on are greys
// at n * 255 / 41, rounded to nearest, for n from 1 to 40.
TEST(HalftoneTest, HoldsBlackWhiteAndPureBlue) {
  const auto& t = HalftoneColorTable();
  auto rgb = [&](int i) { return std::tuple{t[i].rgbRed, t[i].rgbGreen, t[i].rgbBlue}; };
  EXPECT_EQ(rgb(0), std::tuple(0, 0, 0));
  EXPECT_EQ(rgb(5), std::tuple(0, 0, 255));
  EXPECT_EQ(rgb(215), std::tuple(255, 255, 255));
  EXPECT_EQ(rgb(36 * 2 + 6 * 3 + 4), std::tuple(102, 153, 204));
  EXPECT_EQ(rgb(216), std::tuple(6, 6, 6));     // 255 / 41 = 6.2
  EXPECT_EQ(rgb(255), std::tuple(249, 249, 249));  // 40 * 255 / 41 = 248.8
  HPALETTE palette = CreateHalftonePalette(nullptr);
  ASSERT_EQ(palette->entries.size(), 256u);
  EXPECT_EQ(palette->entries[5].peBlue, 255);
  uint16_t count = 0;
  // For a palette, GetObject writes just the 16-bit entry count and returns the two bytes written.
  EXPECT_EQ(GetObject(palette, sizeof count, &count), 2);
  EXPECT_EQ(count, 256);
  EXPECT_TRUE(DeleteObject(palette));
}

TEST(NearestColorTest, SquaredDistanceLowestIndexOnTie) {
  // RGBQUAD starts with blue, so the third number is red: the entries are reds of 10, 30, 20 and
  // 30, while NearestColorIndex takes red first.
  const RGBQUAD table[] = {{0, 0, 10, 0}, {0, 0, 30, 0}, {0, 0, 20, 0}, {0, 0, 30, 0}};
  EXPECT_EQ(NearestColorIndex(table, 4, 25, 0, 0), 1);  // 30 and 20 tie: index 1 < 2
  EXPECT_EQ(NearestColorIndex(table, 4, 30, 0, 0), 1);  // exact twice: the lower
  EXPECT_EQ(NearestColorIndex(table, 4, 0, 0, 0), 0);
  // With no entries the answer is still index 0, so a caller must not use the result to index an
  // empty table.
  EXPECT_EQ(NearestColorIndex(table, 0, 9, 9, 9), 0);
}

TEST(DeviceCapsTest, TrueColourDisplay) {
  EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(nullptr, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(nullptr, PLANES), 1);
  EXPECT_EQ(GetDeviceCaps(nullptr, RASTERCAPS) & RC_PALETTE, 0);
}

TEST(DibSectionTest, LayoutAndRefusals) {
  // 17 pixels at one bit need 3 bytes, padded to a multiple of four: 4 bytes a row and 8 for both
  // rows. The header names no colour count, which gives the full two entries for this depth.
  BITMAPINFO info = InfoOf(17, 2, 1);
  void* bits = nullptr;
  HBITMAP b = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(bits, b->bits);
  EXPECT_EQ(b->rowSize, 4);
  EXPECT_EQ(b->colors.size(), 2u);
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(b->bits[i], 0);
  DIBSECTION ds{};
  EXPECT_EQ(GetObject(b, sizeof ds, &ds), static_cast<int>(sizeof ds));
  EXPECT_EQ(ds.dsBmih.biSizeImage, 8u);
  EXPECT_EQ(ds.dsBm.bmBits, b->bits);
  DeleteObject(b);

  struct Bad {
    const char* name;
    int width, height, bitCount;
    uint32_t compression;
  };
  // The two size cases differ: the first comes to nearly 2^64 bytes, beyond a signed 64-bit
  // number, while the second is a computable 30 GB (300000 bytes a row, 100000 rows). A negative
  // height is refused here, although GetDIBits accepts one.
  for (const Bad& bad : {Bad{"zero width", 0, 5, 8, BI_RGB}, Bad{"negative height", 5, -5, 8, BI_RGB},
                         Bad{"2 bits", 5, 5, 2, BI_RGB}, Bad{"rle", 5, 5, 8, BI_RLE8},
                         Bad{"bitfields at 8 bits", 5, 5, 8, BI_BITFIELDS},
                         Bad{"overflowing size", 0x7FFFFFFF, 0x7FFFFFFF, 32, BI_RGB},
                         Bad{"more than memory allows", 100000, 100000, 24, BI_RGB}}) {
    BITMAPINFO i = InfoOf(bad.width, bad.height, bad.bitCount);
    i.bmiHeader.biCompression = bad.compression;
    // Starts as a non-null dummy, so the check below proves that a refused call clears the pointer
    // and does not merely leave it alone.
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(nullptr, &i, DIB_RGB_COLORS, &p, nullptr, 0), nullptr) << bad.name;
    EXPECT_EQ(p, nullptr) << bad.name;
  }
}

TEST(DcTest, FreshDcHoldsMonochromeStock) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc->bitmap, nullptr);
  EXPECT_EQ(dc->bitmap->width, 1);
  EXPECT_EQ(dc->bitmap->bitCount, 1);
  // Compatible with a DC holding a monochrome bitmap: monochrome, as on the platform.
  HBITMAP mono = CreateCompatibleBitmap(dc, 4, 4);
  EXPECT_EQ(mono->bitCount, 1);
  HBITMAP colour = CreateCompatibleBitmap(nullptr, 4, 4);
  EXPECT_EQ(colour->bitCount, 32);
  EXPECT_FALSE(colour->isDib);
  HGDIOBJ stock = SelectObject(dc, colour);
  EXPECT_NE(stock, nullptr);
  EXPECT_EQ(dc->bitmap, colour);
  EXPECT_FALSE(DeleteObject(colour));  // selected: refused
  HDC other = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectObject(other, colour), nullptr);  // held by dc already
  // SelectObject returns what it displaces. Once the stock bitmap is back, no DC holds the colour
  // bitmap and the same DeleteObject that failed before succeeds.
  EXPECT_EQ(SelectObject(dc, stock), colour);
  EXPECT_TRUE(DeleteObject(colour));
  EXPECT_TRUE(DeleteObject(mono));
  EXPECT_FALSE(DeleteObject(nullptr));
  DeleteDC(other);
  DeleteDC(dc);
}

TEST(DcTest, PixelsThroughDc) {
  DibFixture f(InfoOf(2, 2, 24));
  // 0x00332211 is red 0x11, green 0x22 and blue 0x33. At three bytes a pixel, pixel 1 starts at
  // byte 3 of its row, where the blue 0x33 is expected.
  EXPECT_EQ(SetPixel(f.dc, 1, 0, 0x00332211), 0x00332211u);
  EXPECT_EQ(GetPixel(f.dc, 1, 0), 0x00332211u);
  EXPECT_EQ(f.bitmap->Row(0)[3], 0x33);  // blue byte first
  EXPECT_EQ(GetPixel(f.dc, 2, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(f.dc, 0, -1), CLR_INVALID);
  EXPECT_EQ(GetPixel(nullptr, 0, 0), CLR_INVALID);
}

// A 24-bit source of four pixels blitted into each target format.
struct BlitCase {
  const char* name;
  int bitCount;
  // Zero for 16 bits and up: no table is copied and biClrUsed stays 0.
  int colorCount;  // entries of a small custom table (indexed targets)
};

class BlitIntoFormatTest : public testing::TestWithParam<BlitCase> {};

TEST_P(BlitIntoFormatTest, IndexedTargetsStoreNearestEntry) {
  const BlitCase& c = GetParam();
  BITMAPINFO info = InfoOf(4, 1, c.bitCount);
  const RGBQUAD table[] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {0, 0, 200, 0}, {0, 200, 0, 0}};
  info.bmiHeader.biClrUsed = static_cast<uint32_t>(c.colorCount);
  std::memcpy(info.bmiColors, table, sizeof(RGBQUAD) * std::min(4, c.colorCount));
  DibFixture f(info);
  ASSERT_NE(f.bitmap, nullptr);

  // Source pixels (bottom-up, one row): near red, near white, near green, black.
  const uint8_t source[12] = {10, 20, 180, 250, 240, 230, 0, 190, 5, 0, 0, 0};
  BITMAPINFO sourceInfo = InfoOf(4, 1, 24);
  ASSERT_EQ(SetDIBitsToDevice(f.dc, 0, 0, 4, 1, 0, 0, 0, 1, source, &sourceInfo, DIB_RGB_COLORS), 1);
  uint32_t got[4];
  for (int x = 0; x < 4; ++x) got[x] = GetPixel(f.dc, x, 0);
  if (c.bitCount <= 8) {
    // With four entries, near red (180, 20, 10) is 900 away from the dark red, index 2. With only
    // black and white it is 32900 from black and 120875 from white, so it falls to index 0, as
    // near green does.
    const int expected[4][2] = {{2, 0}, {1, 1}, {3, 0}, {0, 0}};  // [table of 4, of 2]
    for (int x = 0; x < 4; ++x) {
      const RGBQUAD& q = table[expected[x][c.colorCount == 2 ? 1 : 0]];
      EXPECT_EQ(got[x], q.rgbRed | (q.rgbGreen << 8) | (q.rgbBlue << 16)) << x;
    }
  } else if (c.bitCount == 16) {
    // The top five bits of each channel, read back scaled: red 180 -> 22 -> 181.
    EXPECT_EQ(got[0], 0x000810B5u);
  } else {
    // At 24 and 32 bits the channels survive exactly: source bytes 10, 20, 180 are blue 0x0a,
    // green 0x14 and red 0xb4.
    EXPECT_EQ(got[0], 0x000a14b4u);
    EXPECT_EQ(got[1], 0x00faf0e6u);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, BlitIntoFormatTest,
                         testing::Values(BlitCase{"bits1", 1, 2}, BlitCase{"bits4", 4, 4},
                                         BlitCase{"bits8", 8, 4}, BlitCase{"bits16", 16, 0},
                                         BlitCase{"bits24", 24, 0}, BlitCase{"bits32", 32, 0}),
                         [](const testing::TestParamInfo<BlitCase>& p) { return std::string(p.param.name); });

TEST(BlitTest, StretchDibitsSamplesNearestAndClips) {
  DibFixture f(InfoOf(4, 4, 32));
  // 2 x 2 source, bottom-up: bottom row blue, green; top row red, white.
  const uint8_t source[16] = {255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 255, 255, 255, 0};
  BITMAPINFO info = InfoOf(2, 2, 32);
  // The 2 x 2 source grows to 8 x 4, so each source pixel covers four columns and two rows. The
  // result 4 matches the target's height, not the two source rows. Rows 0 and 1 show the top
  // source row although it is stored second.
  EXPECT_EQ(StretchDIBits(f.dc, -2, 0, 8, 4, 0, 0, 2, 2, source, &info, DIB_RGB_COLORS, SRCCOPY), 4);
  // Target columns -2..5: -2..1 from source column 0, 2..5 from column 1; clipped at 0 and 4.
  EXPECT_EQ(GetPixel(f.dc, 0, 0), 0x000000FFu);  // red
  EXPECT_EQ(GetPixel(f.dc, 1, 1), 0x000000FFu);
  EXPECT_EQ(GetPixel(f.dc, 2, 0), 0x00FFFFFFu);  // white
  EXPECT_EQ(GetPixel(f.dc, 3, 3), 0x0000FF00u);  // green
  EXPECT_EQ(GetPixel(f.dc, 0, 2), 0x00FF0000u);  // blue
}

TEST(BlitTest, GetDibitsIntoOtherDepthsAndTopDown) {
  DibFixture f(InfoOf(3, 2, 24));
  SetPixel(f.dc, 0, 0, 0x000000FF);
  SetPixel(f.dc, 2, 1, 0x00FF0000);
  // A zero bit count with no pixel buffer asks only for the bitmap's description. The image size
  // is 24: 3 pixels take 9 bytes, padded to 12, for 2 rows.
  BITMAPINFO info = InfoOf(0, 0, 0);
  EXPECT_GT(GetDIBits(f.dc, f.bitmap, 0, 2, nullptr, &info, DIB_RGB_COLORS), 0);
  EXPECT_EQ(info.bmiHeader.biBitCount, 24);
  EXPECT_EQ(info.bmiHeader.biWidth, 3);
  EXPECT_EQ(info.bmiHeader.biSizeImage, 24u);

  // Into 8 bits: the halftone table, nearest entries.
  BITMAPINFO eight = InfoOf(3, 2, 8);
  // Three one-byte pixels are padded to 4 bytes a row, so the top row starts at byte 4 of the
  // bottom-up buffer.
  uint8_t pixels[8] = {};
  EXPECT_EQ(GetDIBits(f.dc, f.bitmap, 0, 2, pixels, &eight, DIB_RGB_COLORS), 2);
  EXPECT_EQ(pixels[4 + 0], 36 * 5);  // top row first pixel red, stored last (bottom-up)
  EXPECT_EQ(pixels[2], 5);           // bottom row last pixel blue
  EXPECT_EQ(eight.bmiColors[5].rgbBlue, 255);

  // Into top-down 32 bits: the top row comes first.
  BITMAPINFO top = InfoOf(3, -2, 32);
  uint32_t words[6] = {};
  EXPECT_EQ(GetDIBits(f.dc, f.bitmap, 0, 2, words, &top, DIB_RGB_COLORS), 2);
  // Read as a little-endian word, the bytes blue, green, red, zero give 0x00RRGGBB, the reverse of
  // the COLORREF passed to SetPixel.
  EXPECT_EQ(words[0], 0x00FF0000u);  // red in 0x00RRGGBB memory order
  EXPECT_EQ(words[5], 0x000000FFu);
}

TEST(BlitTest, BitBltBetweenDcsConverts) {
  DibFixture from(InfoOf(2, 1, 24));
  SetPixel(from.dc, 0, 0, 0x00FF0000);  // blue
  BITMAPINFO info = InfoOf(2, 1, 8);
  // 1024 bytes are the full 256 entries of four bytes, so pure blue must land on index 5.
  std::memcpy(info.bmiColors, HalftoneColorTable().data(), 1024);
  DibFixture to(info);
  EXPECT_TRUE(BitBlt(to.dc, 1, 0, 1, 1, from.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(to.bitmap->Row(0)[1], 5);
  EXPECT_EQ(to.bitmap->Row(0)[0], 0);
  // A raster operation other than SRCCOPY is refused with a false result.
  EXPECT_FALSE(BitBlt(to.dc, 0, 0, 1, 1, from.dc, 0, 0, 0x00EE0086));
}

TEST(CreateBitmapTest, MonochromeRowsAreWordAligned) {
  // Rows come top first, and the highest bit is the leftmost pixel: 0x80 sets pixel 0 of row 0,
  // 0x01 sets pixel 7 of row 1, and pixel 8 opens the second byte. A DIB would pad these rows to 4
  // bytes; here they stay at 2.
  const uint8_t rows[4] = {0x80, 0x00, 0x01, 0x00};  // 9 pixels wide: 2 bytes a row
  HBITMAP b = CreateBitmap(9, 2, 1, 1, rows);
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(b->isDib);
  EXPECT_EQ(ReadBitmapPixel(*b, 0, 0), 0x00FFFFFFu);
  EXPECT_EQ(ReadBitmapPixel(*b, 7, 1), 0x00FFFFFFu);
  EXPECT_EQ(ReadBitmapPixel(*b, 8, 1), 0u);
  BITMAP bm{};
  GetObject(b, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidthBytes, 2);
  DeleteObject(b);
}

}  // namespace
