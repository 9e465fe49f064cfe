// TBitmap: size, pixel formats, handle types, scan lines and canvas pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/graphics.h"
#include "platform/sysutils.h"
#include "tests/support/bitmap_helpers.h"

namespace {


// Drives TBitmap through its life: empty, sized, converted between formats and handle types,
// copied, exchanged and drawn. Most tests write by one route, the canvas or ScanLine, and read
// back by another, so that the two views of the same storage are held to each other. Pixels exist
// once both sides are above zero. A format set before the sides is the one they are created in,
// while one set later converts them, so the order of the setters matters here.
constexpr TColor kRed = RGBColor(255, 0, 0);
// New area of a bitmap is filled with this colour, so it also marks pixels that nothing has
// written.
constexpr TColor kWhite = RGBColor(255, 255, 255);
// Pure blue is an entry of the halftone table, so it passes through 8 bits unchanged.
constexpr TColor kBlue = RGBColor(0, 0, 255);

TEST(BitmapTest, NewBitmapIsEmptyDeviceFormat) {
  TBitmap b;
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.Width(), 0);
  EXPECT_EQ(b.Height(), 0);
  EXPECT_EQ(b.PixelFormat(), TPixelFormat::pfDevice);
  // Without pixels there is no handle, so callers have to expect null from a bitmap that is still
  // empty.
  EXPECT_EQ(b.Handle(), nullptr);
  EXPECT_EQ(b.BitCount(), 0);
}

TEST(BitmapTest, SizeWithoutFormatGivesDisplayFormatWhite) {
  TBitmap b;
  b.SetHeight(3);
  EXPECT_TRUE(b.Empty());  // one side still 0: no pixels
  EXPECT_EQ(b.Height(), 3);
  b.SetWidth(5);
  ASSERT_FALSE(b.Empty());
  EXPECT_EQ(b.PixelFormat(), TPixelFormat::pfDevice);
  EXPECT_EQ(b.HandleType(), TBitmapHandleType::bmDDB);
  EXPECT_EQ(b.BitCount(), 32);
  // Five pixels of 4 bytes, already a multiple of 4, so the row has no padding.
  EXPECT_EQ(b.RowSize(), 20);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(b.Canvas().Pixel(x, y), kWhite);
}

// A negative height reads back as 0. It is not taken as the top-down sign that a bitmap header's
// height can carry.
TEST(BitmapTest, NegativeSideIsEmpty) {
  TBitmap b;
  b.SetWidth(4);
  b.SetHeight(-2);
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.Height(), 0);
}

TEST(BitmapTest, CanvasPixelsOutsideAreNone) {
  TBitmap b;
  b.SetPixelFormat(TPixelFormat::pf24bit);
  b.SetWidth(2);
  b.SetHeight(2);
  // This reference is used again after the width drops to 0, so the canvas has to follow its
  // bitmap and not hold on to old pixels.
  TCanvas& c = b.Canvas();
  // Valid coordinates run from 0 to 1. The pairs step just past each of the four edges, and the
  // last goes far beyond.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {100000, 5}}) {
    EXPECT_EQ(c.Pixel(x, y), clNone) << x << "," << y;
    c.SetPixel(x, y, kRed);  // does nothing
  }
  EXPECT_EQ(c.Pixel(1, 1), kWhite);
  // A bitmap without pixels has no inside at all.
  TBitmap empty;
  EXPECT_EQ(empty.Canvas().Pixel(0, 0), clNone);
  b.SetWidth(0);
  EXPECT_EQ(c.Pixel(0, 0), clNone);
}

// Each format stores a written colour as it can hold it.
struct WriteCase {
  // Becomes the end of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  TPixelFormat format;
  TColor written;
  // The written colour after rounding to what the format can store.
  TColor read;
};

class PixelWriteTest : public testing::TestWithParam<WriteCase> {};

TEST_P(PixelWriteTest, StoresAsFormatHolds) {
  const WriteCase& c = GetParam();
  TBitmap b;
  // Set before the sides, so the pixels are created in this format and the write below is the one
  // rounding step.
  b.SetPixelFormat(c.format);
  b.SetWidth(3);
  b.SetHeight(2);
  b.Canvas().SetPixel(1, 1, c.written);
  EXPECT_EQ(ColorValue(b.Canvas().Pixel(1, 1)), ColorValue(c.read));
  // The rest is white, or the entry nearest to white where the table has none.
  TColor blank = c.format == TPixelFormat::pf4bit ? RGBColor(0, 102, 153) : kWhite;
  // At 4 bits the table holds dark colours only. Compared with white in green and blue, (0, 102,
  // 153) is off by 153² + 102² = 33813, and (0, 51, 255) by 204² = 41616, so the first is nearer.
  EXPECT_EQ(b.Canvas().Pixel(0, 0), blank);
}

// Halftone levels lie 51 apart: 60, 110 and 190 are 9, 8 and 14 away from 51, 102 and 204. At 15
// bits, 8 keeps its top five bits as 1 and comes back as 1 * 255 / 31, about 8. At 1 bit, 100 is
// nearer to 0 and 140 nearer to 255.
INSTANTIATE_TEST_SUITE_P(
    Formats, PixelWriteTest,
    testing::Values(
        WriteCase{"device_exact", TPixelFormat::pfDevice, RGBColor(1, 2, 3), RGBColor(1, 2, 3)},
        WriteCase{"bits24_exact", TPixelFormat::pf24bit, RGBColor(1, 2, 3), RGBColor(1, 2, 3)},
        WriteCase{"bits32_exact", TPixelFormat::pf32bit, RGBColor(250, 7, 9), RGBColor(250, 7, 9)},
        // 8 bits: the nearest halftone entry; (0, 0, 255) is in the table.
        WriteCase{"bits8_blue", TPixelFormat::pf8bit, kBlue, kBlue},
        WriteCase{"bits8_nearest", TPixelFormat::pf8bit, RGBColor(60, 110, 190),
                  RGBColor(51, 102, 204)},
        WriteCase{"bits1_dark", TPixelFormat::pf1bit, RGBColor(100, 100, 100), RGBColor(0, 0, 0)},
        WriteCase{"bits1_light", TPixelFormat::pf1bit, RGBColor(140, 140, 140), kWhite},
        WriteCase{"bits4_first16", TPixelFormat::pf4bit, RGBColor(0, 40, 240), RGBColor(0, 51, 255)},
        // 15 bits: the top five bits of each channel, read back scaled to 0..255.
        WriteCase{"bits15", TPixelFormat::pf15bit, RGBColor(255, 8, 0), RGBColor(255, 8, 0)},
        WriteCase{"bits16", TPixelFormat::pf16bit, RGBColor(255, 255, 255), kWhite}),
    [](const testing::TestParamInfo<WriteCase>& p) { return std::string(p.param.name); });

TEST(BitmapTest, SizeChangeKeepsTopLeftAndFormat) {
  TBitmap b;
  b.SetPixelFormat(TPixelFormat::pf24bit);
  b.SetWidth(4);
  b.SetHeight(3);
  // Each pixel encodes its own position, (3, 2) being (30, 20, 7), so a shifted row or column
  // cannot pass.
  Fill(b, [](int x, int y) { return RGBColor(static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 10), 7); });
  b.SetHeight(5);  // taller: new rows white
  b.SetWidth(2);   // narrower: left columns kept
  EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf24bit);
  EXPECT_EQ(b.Width(), 2);
  EXPECT_EQ(b.Height(), 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 2; ++x) {
      // Rows 0 to 2 come from the original height of 3. Rows 3 and 4 were added by the taller
      // size.
      TColor want = y < 3 ? RGBColor(static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 10), 7)
                          : kWhite;
      EXPECT_EQ(b.Canvas().Pixel(x, y), want) << x << "," << y;
    }
  b.SetWidth(3);  // wider again: the new column is white, not the old pixels
  for (int y = 0; y < 5; ++y) EXPECT_EQ(b.Canvas().Pixel(2, y), kWhite);
}

TEST(BitmapTest, SizeChangeKeepsColourTable) {
  TBitmap b;
  b.SetPixelFormat(TPixelFormat::pf8bit);
  b.SetWidth(2);
  b.SetHeight(2);
  b.Canvas().SetPixel(0, 0, kBlue);
  // Widening moves the rows, since padded 8-bit rows grow from 4 to 8 bytes. The colour table has
  // to move along with them.
  b.SetWidth(7);
  ASSERT_EQ(b.PixelFormat(), TPixelFormat::pf8bit);
  ASSERT_EQ(b.Handle()->colors.size(), 256u);
  // 256 entries of 4 bytes each make 1024.
  EXPECT_EQ(0, std::memcmp(b.Handle()->colors.data(), HalftoneColorTable().data(), 1024));
  EXPECT_EQ(b.Canvas().Pixel(0, 0), kBlue);
  EXPECT_EQ(b.Canvas().Pixel(6, 1), kWhite);
}

TEST(BitmapTest, FormatSetWhileEmptyIsKept) {
  TBitmap b;
  b.SetPixelFormat(TPixelFormat::pf8bit);
  EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf8bit);
  b.SetWidth(3);
  b.SetHeight(3);
  EXPECT_EQ(b.BitCount(), 8);
  // Choosing a format gives a DIB, whereas a bitmap sized without one becomes a DDB.
  EXPECT_EQ(b.HandleType(), TBitmapHandleType::bmDIB);
}

TEST(BitmapTest, To8BitsTakesHalftoneNearestWithoutDithering) {
  TBitmap b;
  b.SetPixelFormat(TPixelFormat::pf24bit);
  b.SetWidth(16);
  b.SetHeight(16);
  // A flat colour between entries: without dithering every pixel maps to one entry.
  Fill(b, [](int, int) { return RGBColor(30, 30, 30); });
  // A lone blue pixel in the flat grey: error spreading would disturb its neighbours, which the
  // loop below would notice.
  b.Canvas().SetPixel(1, 1, kBlue);
  b.SetPixelFormat(TPixelFormat::pf8bit);
  EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf8bit);
  const RGBQUAD* table = HalftoneColorTable().data();
  // Looked up through the program's own search, so the test pins the agreement between conversion
  // and search, not an index.
  const uint8_t expected = NearestColorIndex(table, 256, 30, 30, 30);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      if (x == 1 && y == 1) continue;
      ASSERT_EQ(b.ScanLine(y)[x], expected) << x << "," << y;
    }
  EXPECT_EQ(b.ScanLine(1)[1], 5);  // pure blue is entry 5
  EXPECT_EQ(b.Canvas().Pixel(1, 1), kBlue);
}

TEST(BitmapTest, SettingTheCurrentFormatChangesNothing) {
  TBitmap b;
  b.SetPixelFormat(TPixelFormat::pf8bit);
  b.SetWidth(2);
  b.SetHeight(2);
  // A raw index written past the canvas. Together with the handle it shows that the second
  // SetPixelFormat neither rebuilt nor remapped the pixels.
  b.ScanLine(0)[0] = 77;
  HBITMAP before = b.Handle();
  b.SetPixelFormat(TPixelFormat::pf8bit);
  EXPECT_EQ(b.Handle(), before);
  EXPECT_EQ(b.ScanLine(0)[0], 77);
}

TEST(BitmapTest, FormatRoundTripThrough24BitsIsExact) {
  TBitmap b;
  b.SetPixelFormat(TPixelFormat::pf8bit);
  b.SetWidth(16);
  b.SetHeight(16);
  // Sixteen by sixteen gives each of the 256 indices one pixel, for example 35 at x = 3, y = 2.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) b.ScanLine(y)[x] = static_cast<uint8_t>(16 * y + x);
  b.SetPixelFormat(TPixelFormat::pf24bit);
  b.SetPixelFormat(TPixelFormat::pf32bit);
  b.SetPixelFormat(TPixelFormat::pfDevice);
  b.SetPixelFormat(TPixelFormat::pf8bit);
  // The halftone entries are all distinct, so every index comes back.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(b.ScanLine(y)[x], 16 * y + x);
}

TEST(BitmapTest, ScanLineIsRowFromTop) {
  TBitmap b;
  b.SetPixelFormat(TPixelFormat::pf24bit);
  b.SetWidth(3);
  b.SetHeight(2);
  // Three pixels take 9 bytes, and rows are padded to a multiple of 4.
  EXPECT_EQ(b.RowSize(), 12);
  uint8_t* top = b.ScanLine(0);
  top[0] = 10;  // blue
  top[1] = 20;  // green
  top[2] = 30;  // red
  EXPECT_EQ(b.Canvas().Pixel(0, 0), RGBColor(30, 20, 10));
  // Row 0 lives last in memory (bottom-up).
  EXPECT_EQ(top, b.Handle()->bits + 12);
  // A row outside the bitmap throws, unlike a canvas pixel outside, which reads as clNone.
  // ScanLine hands out a raw pointer and has no such harmless answer.
  EXPECT_THROW(b.ScanLine(2), EInvalidGraphic);
  EXPECT_THROW(b.ScanLine(-1), EInvalidGraphic);
}

TEST(BitmapTest, HandleTypeDdbCopyKeepsColours) {
  TBitmap b;
  b.SetPixelFormat(TPixelFormat::pf8bit);
  b.SetWidth(2);
  b.SetHeight(1);
  // All three channels are multiples of 51, so the 8-bit table holds the colour exactly and any
  // difference later would come from the conversion.
  b.Canvas().SetPixel(0, 0, RGBColor(51, 102, 153));
  b.SetHandleType(TBitmapHandleType::bmDDB);
  EXPECT_EQ(b.PixelFormat(), TPixelFormat::pfDevice);
  EXPECT_EQ(b.BitCount(), 32);
  EXPECT_EQ(b.Canvas().Pixel(0, 0), RGBColor(51, 102, 153));
  BITMAP bm{};
  ASSERT_EQ(GetObject(b.Handle(), sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmBitsPixel, 32);
  // A device bitmap does not expose its pixel memory through GetObject, so readers must fetch the
  // pixels with GetDIBits.
  EXPECT_EQ(bm.bmBits, nullptr);
}

// How a raster image takes a platform bitmap: a device copy, read back with GetObject
// and GetDIBits at 24 bits.
TEST(BitmapTest, DeviceCopyReadsBackThroughGetDibits) {
  TBitmap b;
  b.LoadFromFile(TestData("bmpsuite/g/pal8.bmp"));
  TBitmap original;
  // Keeps the picture as loaded, because b is about to be converted in place.
  original.Assign(&b);
  b.SetHandleType(TBitmapHandleType::bmDDB);
  DIBSECTION ds{};
  // The buffer has room for a DIBSECTION, but a DDB fills just the BITMAP part. The returned size
  // is how a caller tells the two apart.
  ASSERT_EQ(GetObject(b.Handle(), sizeof ds, &ds), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(ds.dsBm.bmPlanes * ds.dsBm.bmBitsPixel, 32);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = ds.dsBm.bmWidth;
  // A positive height asks for bottom-up rows, which is why the comparison below reads row 63 - y.
  info.bmiHeader.biHeight = ds.dsBm.bmHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  // Rows are rounded up to whole 32-bit units: 127 * 24 = 3048 bits give 96 units, or 384 bytes,
  // of which 381 are pixels.
  const int rowSize = ((ds.dsBm.bmWidth * 24 + 31) / 32) * 4;
  std::vector<uint8_t> pixels(static_cast<size_t>(rowSize) * ds.dsBm.bmHeight);
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetDIBits(dc, b.Handle(), 0, 64, pixels.data(), &info, DIB_RGB_COLORS), 64);
  DeleteDC(dc);
  // GetDIBits fills in the image size, here 384 * 64 = 24576 bytes.
  EXPECT_EQ(info.bmiHeader.biSizeImage, pixels.size());
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 127; ++x) {
      // The top row, y = 0, starts at byte 63 * 384 = 24192. The bytes run blue, green, red, so
      // the next line swaps them.
      const uint8_t* p = &pixels[static_cast<size_t>(63 - y) * rowSize + 3 * x];
      ASSERT_EQ(RGBColor(p[2], p[1], p[0]), original.Canvas().Pixel(x, y)) << x << "," << y;
    }
}

TEST(BitmapTest, MonochromeStaysMonochromeAsDdb) {
  TBitmap b;
  b.SetPixelFormat(TPixelFormat::pf1bit);
  // Nine pixels put x = 8 into the second byte of the row, so the step from one byte to the next
  // is tested as well.
  b.SetWidth(9);
  b.SetHeight(2);
  b.Canvas().SetPixel(8, 1, RGBColor(0, 0, 0));
  b.SetHandleType(TBitmapHandleType::bmDDB);
  // One bit is the exception: the 8-bit bitmap above became 32-bit as a DDB, but a monochrome one
  // keeps its depth.
  EXPECT_EQ(b.BitCount(), 1);
  EXPECT_EQ(b.HandleType(), TBitmapHandleType::bmDDB);
  EXPECT_EQ(b.Canvas().Pixel(8, 1), RGBColor(0, 0, 0));
  EXPECT_EQ(b.Canvas().Pixel(7, 1), kWhite);
  b.SetHandleType(TBitmapHandleType::bmDIB);
  EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf1bit);
}

TEST(BitmapTest, AssignCopiesPixelsAndFormat) {
  TBitmap a;
  a.SetPixelFormat(TPixelFormat::pf8bit);
  a.SetWidth(3);
  a.SetHeight(2);
  a.ScanLine(1)[2] = 42;
  TBitmap b;
  b.Assign(&a);
  EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf8bit);
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.ScanLine(1)[2], 42);
  EXPECT_NE(b.Handle(), a.Handle());
  // Changing the source afterwards shows that the copy has pixels of its own.
  a.ScanLine(1)[2] = 1;
  EXPECT_EQ(b.ScanLine(1)[2], 42);
  // Assigning null empties the bitmap.
  b.Assign(nullptr);
  EXPECT_TRUE(b.Empty());
}

// The hand-over of a finished picture: pixels, size and formats change places, while
// each canvas (made before the exchange) draws on and reads its bitmap's new pixels.
TEST(BitmapTest, ExchangeSwapsPixelsAndFormatsButKeepsEachCanvas) {
  TBitmap a;
  a.SetPixelFormat(TPixelFormat::pf32bit);
  a.SetWidth(3);
  a.SetHeight(2);
  a.SetAlphaFormat(TAlphaFormat::afDefined);
  a.Canvas().SetPixel(2, 1, kRed);
  TBitmap b;
  b.SetPixelFormat(TPixelFormat::pf8bit);
  b.SetWidth(5);
  b.SetHeight(4);
  b.Canvas().SetPixel(0, 0, kBlue);
  // Taken before the exchange, since callers may hold on to a canvas: its address must stay the
  // same while the pixels under it change.
  TCanvas* canvasA = &a.Canvas();
  TCanvas* canvasB = &b.Canvas();
  const HBITMAP pixelsA = a.Handle(), pixelsB = b.Handle();
  int changes = 0;
  // The handlers are attached after the set-up, so the count covers the exchange alone, one call
  // for each side.
  a.OnChange = [&] { ++changes; };
  b.OnChange = [&] { ++changes; };

  a.Exchange(b);

  EXPECT_EQ(changes, 2);
  EXPECT_EQ(a.Handle(), pixelsB);
  EXPECT_EQ(b.Handle(), pixelsA);
  EXPECT_EQ(&a.Canvas(), canvasA);
  EXPECT_EQ(&b.Canvas(), canvasB);
  EXPECT_EQ(a.Width(), 5);
  EXPECT_EQ(a.Height(), 4);
  EXPECT_EQ(a.PixelFormat(), TPixelFormat::pf8bit);
  // The opacity setting travels with the pixels: b had left its own at the default.
  EXPECT_EQ(a.AlphaFormat(), TAlphaFormat::afIgnored);
  EXPECT_EQ(a.Canvas().Pixel(0, 0), kBlue);
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf32bit);
  EXPECT_EQ(b.AlphaFormat(), TAlphaFormat::afDefined);
  EXPECT_EQ(b.Canvas().Pixel(2, 1), kRed);
  b.Canvas().SetPixel(0, 0, kBlue);  // the canvas draws on the pixels it now shows
  EXPECT_EQ(b.Canvas().Pixel(0, 0), kBlue);

  TBitmap empty;
  a.Exchange(empty);  // with a bitmap of no pixels, whose canvas was never made
  EXPECT_TRUE(a.Empty());
  EXPECT_EQ(a.Canvas().Pixel(0, 0), clNone);
  // After the first exchange a held b's original pixels, and these now move on to the third
  // bitmap.
  EXPECT_EQ(empty.Handle(), pixelsB);
  EXPECT_EQ(empty.Canvas().Pixel(0, 0), kBlue);
  // Exchanging a bitmap with itself must leave it as it is.
  a.Exchange(a);
  EXPECT_TRUE(a.Empty());
}

TEST(BitmapTest, SizeForOverwriteKeepsTheFormatAndGivesWholeRows) {
  TBitmap b;
  b.SetPixelFormat(TPixelFormat::pf32bit);
  b.SetAlphaFormat(TAlphaFormat::afDefined);
  int changes = 0;
  b.OnChange = [&] { ++changes; };
  b.SetSizeForOverwrite(5, 3);
  // Both sides are set with a single notification, where SetWidth and SetHeight would send one
  // each.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(b.Width(), 5);
  EXPECT_EQ(b.Height(), 3);
  EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf32bit);
  // Resets the opacity that was declared above, so a caller filling in alpha has to set afDefined
  // after sizing, not before.
  EXPECT_EQ(b.AlphaFormat(), TAlphaFormat::afIgnored);
  ASSERT_EQ(b.RowSize(), 20);
  // Fills whole rows, as the method expects of its callers. Row 2 gets 0x42 in every byte, the
  // grey read back below.
  for (int y = 0; y < 3; ++y) std::memset(b.ScanLine(y), 0x40 + y, 20);
  EXPECT_EQ(b.Canvas().Pixel(4, 2), RGBColor(0x42, 0x42, 0x42));
  b.SetSizeForOverwrite(0, 7);
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.Height(), 7);
  EXPECT_EQ(b.Canvas().Pixel(0, 0), clNone);
}

TEST(BitmapTest, DrawStretchesIntoCanvas) {
  TBitmap src;
  src.SetPixelFormat(TPixelFormat::pf24bit);
  src.SetWidth(2);
  src.SetHeight(1);
  src.Canvas().SetPixel(0, 0, kRed);
  src.Canvas().SetPixel(1, 0, kBlue);
  TBitmap dst;
  dst.SetPixelFormat(TPixelFormat::pf24bit);
  dst.SetWidth(6);
  dst.SetHeight(3);
  // Right and bottom are exclusive, so the target is 4 x 2 and each source pixel covers 2 x 2: red
  // at x = 1 and 2, blue at 3 and 4.
  dst.Canvas().StretchDraw(TRect{1, 1, 5, 3}, src);
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(dst.Canvas().Pixel(x, 0), kWhite);
    TColor want = x == 0 || x == 5 ? kWhite : x < 3 ? kRed : kBlue;
    EXPECT_EQ(dst.Canvas().Pixel(x, 1), want) << x;
    EXPECT_EQ(dst.Canvas().Pixel(x, 2), want) << x;
  }
  dst.Canvas().Draw(5, 0, src);  // clipped at the right edge
  EXPECT_EQ(dst.Canvas().Pixel(5, 0), kRed);
}

TEST(BitmapTest, OnChangeFiresOnChanges) {
  TBitmap b;
  int changes = 0;
  b.OnChange = [&] { ++changes; };
  b.SetWidth(2);
  b.SetHeight(2);
  b.SetPixelFormat(TPixelFormat::pf24bit);
  // Each setter counts, including SetWidth while the height is still 0 and there are no pixels
  // yet.
  EXPECT_EQ(changes, 3);
}

}  // namespace

// A part of a bitmap, then new sides, is what a whole copy with those sides is.
TEST(BitmapTest, AssignPartThenResizingEqualsAWholeCopyResized) {
  for (const TPixelFormat format : {TPixelFormat::pf1bit, TPixelFormat::pf8bit,
                                    TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
    auto source = MakeBitmap(30, 20, format);
    // The largest values, 29 * 8 = 232, 19 * 12 = 228 and 48 * 4 = 192, all fit into a byte.
    Fill(*source, [](int x, int y) { return RGBColor(x * 8, y * 12, (x + y) * 4); });
    TBitmap whole, part;
    whole.Assign(source.get());
    // Takes one pixel instead of 600, for callers that are going to change the sides anyway.
    part.AssignPart(*source, 1, 1);
    EXPECT_EQ(part.Width(), 1);
    EXPECT_EQ(part.PixelFormat(), format);
    // Both bitmaps go through the same steps in the same order, so a difference can come only from
    // how they were copied.
    for (TBitmap* b : {&whole, &part}) {
      b->SetHeight(7);
      b->SetWidth(5);
    }
    EXPECT_EQ(StoredRows(whole).size(), StoredRows(part).size());
    // Only the corner pixel is shared; the rest of the part is new (white) area.
    EXPECT_EQ(whole.Canvas().Pixel(0, 0), part.Canvas().Pixel(0, 0)) << static_cast<int>(format);
    // The far corner of the 5 x 7 result lies outside the 1 x 1 part, so it has to be fresh white
    // area.
    EXPECT_EQ(part.Canvas().Pixel(4, 6), RGBColor(255, 255, 255));
    EXPECT_EQ(whole.PixelFormat(), part.PixelFormat());
  }
}
