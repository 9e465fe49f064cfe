// TDibGraphic: sizes, pixels, resolution, Assign/AssignTo, Draw, clipboard, failures,
// and the image modules' start and end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "palettes/default_palettes.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/dib_graphic.h"
#include "imaging/image_modules.h"
#include "imaging/picture_file_graphic.h"
#include "platform/sysutils.h"

namespace {

// Builds small images with TDibGraphic::NewImage, changes them through one method at a time, and
// reads the result back through the header, the palette, raw row memory and GetPixel. Tests on
// this fixture run with an ImageModules guard alive, because images made without a palette are
// compared with the default palettes, which exist just while a guard does. The format helpers and
// the lifetime test stand outside the fixture, the latter because it begins by expecting no
// default palettes. Failures are checked by exact message text through MessageOf.
class DibGraphicTest : public ::testing::Test {
 protected:
  // A new fixture object is built for each test, so the modules start before the body and end
  // after it. Images local to a body are therefore destroyed while the guard is still alive.
  ImageModules modules_;
};

// Folds class and text of an exception into one string, so a single comparison checks both. The
// handler for E must come first, as the Exception handler would otherwise take it too. A call that
// raises nothing gives "no exception", which makes the comparison fail instead of passing
// silently.
template <typename E = EVazodereError, typename F>
std::string MessageOf(F&& f) {
  try {
    f();
  } catch (const E& e) {
    return e.Message();
  } catch (const Exception& e) {
    return "wrong class: " + e.Message();
  }
  return "no exception";
}

// Also used on pixel memory with the full image size, so row padding has to be zero as well. A
// length of 0 counts as all zero.
bool AllZero(const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i] != 0) return false;
  return true;
}

// palNumEntries starts at 0 through the value initialisation and serves as both the count and the
// next slot to write. Slots after the list stay zero. The list must fit in palPalEntry; the
// longest one here has five entries.
PaletteRecord PaletteOf(std::initializer_list<PALETTEENTRY> entries) {
  PaletteRecord p{};
  p.palVersion = kPaletteVersion;
  for (const auto& e : entries) p.palPalEntry[p.palNumEntries++] = e;
  return p;
}

// ---- Format helpers ---------------------------------------------------------------------

TEST(ImageFormats, BitsDescriptionAndBitCountOfEveryFormat) {
  const struct {
    ImageFormat format;
    int bits;
    const char* description;
  } cases[] = {{ImageFormat::imfBilevel, 1, "Black and white"},
               {ImageFormat::imfGray4, 4, "16 shades of gray"},
               {ImageFormat::imfGray8, 8, "256 shades of gray"},
               {ImageFormat::imfPalette4, 4, "16 color"},
               {ImageFormat::imfPalette8, 8, "256 color"},
               {ImageFormat::imfRgb24, 24, "True color"}};
  for (const auto& c : cases) {
    EXPECT_EQ(BitsPerPixelOf(c.format), c.bits);
    EXPECT_EQ(ImageFormatDescription(c.format), c.description);
  }
  // One past the last valid format. The two helpers differ here: the bit count raises, while the
  // description just comes back empty.
  const auto bad = static_cast<ImageFormat>(6);
  EXPECT_EQ(MessageOf([&] { BitsPerPixelOf(bad); }), "Internal error: Invalid image format");
  EXPECT_EQ(ImageFormatDescription(bad), "");

  // A bit count cannot tell gray from palette images, so 4 and 8 give the palette formats, never
  // the gray ones.
  EXPECT_EQ(ImageFormatOfBitCount(1), ImageFormat::imfBilevel);
  EXPECT_EQ(ImageFormatOfBitCount(4), ImageFormat::imfPalette4);
  EXPECT_EQ(ImageFormatOfBitCount(8), ImageFormat::imfPalette8);
  EXPECT_EQ(ImageFormatOfBitCount(24), ImageFormat::imfRgb24);
  for (int bits : {0, 2, 16, 32})
    EXPECT_EQ(MessageOf([&] { ImageFormatOfBitCount(bits); }), "Unsupported bit count") << bits;

  // Rows are padded to whole 4-byte units: 33 one-bit pixels need 5 bytes and take 8, and 3 RGB
  // pixels need 9 and take 12. The 300000 bytes of the last case are already a multiple of 4, so
  // nothing is added.
  EXPECT_EQ(RowSizeOf(1, 1), 4);
  EXPECT_EQ(RowSizeOf(33, 1), 8);
  EXPECT_EQ(RowSizeOf(3, 24), 12);
  EXPECT_EQ(RowSizeOf(100000, 24), 300000);
}

// ---- NewImage -----------------------------------------------------------------------------

struct NewImageCase {
  // Becomes the suffix of the test's name, so it must be unique and hold just letters, digits and
  // underscores.
  const char* name;
  int width, height;
  ImageFormat format;
  // imageSize is rowSize times height, padding included. coloursUsed is both the expected
  // biClrUsed and the number of colour table entries compared, so it is 0 for RGB.
  int rowSize, imageSize, bitCount, coloursUsed;
};

class NewImageSizes : public DibGraphicTest, public ::testing::WithParamInterface<NewImageCase> {};

TEST_P(NewImageSizes, HeaderRowSizeAndDefaultPalette) {
  const NewImageCase& c = GetParam();
  TDibGraphic image;
  // The null palette asks for the format's default one, and the two zeros ask for the display's
  // resolution; both are checked below.
  image.NewImage(c.width, c.height, c.format, nullptr, 0, 0);
  const BITMAPINFOHEADER& h = image.InfoHeader().bmiHeader;
  EXPECT_FALSE(image.Empty());
  EXPECT_EQ(image.Width(), c.width);
  EXPECT_EQ(image.Height(), c.height);
  EXPECT_EQ(image.Format(), c.format);
  EXPECT_EQ(image.RowSize(), c.rowSize);
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biPlanes, 1);
  EXPECT_EQ(h.biBitCount, c.bitCount);
  EXPECT_EQ(h.biCompression, 0u);
  EXPECT_EQ(h.biSizeImage, static_cast<uint32_t>(c.imageSize));
  EXPECT_EQ(h.biClrUsed, static_cast<uint32_t>(c.coloursUsed));
  EXPECT_EQ(h.biClrImportant, 0u);
  EXPECT_EQ(image.XDpi(), 96);  // the display's
  // 96 dots per inch is 96 / 0.0254 = 3779.5 per metre, rounded to 3780.
  EXPECT_EQ(h.biXPelsPerMeter, 3780);
  EXPECT_EQ(h.biYPelsPerMeter, 3780);
  EXPECT_TRUE(AllZero(image.Bits(), c.imageSize));
  ASSERT_NE(image.DC(), nullptr);
  ASSERT_NE(image.Handle(), nullptr);
  ASSERT_NE(image.Canvas(), nullptr);
  // An RGB image carries an empty palette record, version included, so there is nothing to compare
  // with a default palette.
  if (c.format == ImageFormat::imfRgb24) {
    EXPECT_EQ(image.Palette().palNumEntries, 0);
    EXPECT_EQ(image.Palette().palVersion, 0);
    return;
  }
  const PaletteRecord& expected = DefaultPalette(c.format);
  // The whole record is compared, so the unused entries after palNumEntries must match too.
  EXPECT_EQ(std::memcmp(&image.Palette(), &expected, sizeof(PaletteRecord)), 0);
  for (int i = 0; i < c.coloursUsed; ++i) {
    const RGBQUAD& q = image.InfoHeader().bmiColors[i];
    const PALETTEENTRY& e = expected.palPalEntry[i];
    // The colour table stores blue first and the palette record red first, so channels are matched
    // by name. Putting them in arrays lets one failure show all four values.
    EXPECT_EQ((std::array<int, 4>{q.rgbRed, q.rgbGreen, q.rgbBlue, q.rgbReserved}),
              (std::array<int, 4>{e.peRed, e.peGreen, e.peBlue, 0}))
        << i;
  }
}

// The widths sit around the padding steps: 17 bits need 3 bytes and fit in 4, while 33 bits, 9
// nibbles and 5 bytes each need 5 bytes and take 8. RGB at 100 pixels needs no padding.
INSTANTIATE_TEST_SUITE_P(
    Sizes, NewImageSizes,
    ::testing::Values(
        NewImageCase{"Palette8_10x10", 10, 10, ImageFormat::imfPalette8, 12, 120, 8, 256},
        NewImageCase{"Bilevel_1x1", 1, 1, ImageFormat::imfBilevel, 4, 4, 1, 2},
        NewImageCase{"Bilevel_17x2", 17, 2, ImageFormat::imfBilevel, 4, 8, 1, 2},
        NewImageCase{"Bilevel_33x1", 33, 1, ImageFormat::imfBilevel, 8, 8, 1, 2},
        NewImageCase{"Gray4_9x3", 9, 3, ImageFormat::imfGray4, 8, 24, 4, 16},
        NewImageCase{"Gray8_5x2", 5, 2, ImageFormat::imfGray8, 8, 16, 8, 256},
        NewImageCase{"Palette4_8x1", 8, 1, ImageFormat::imfPalette4, 4, 4, 4, 16},
        NewImageCase{"Rgb24_100x10", 100, 10, ImageFormat::imfRgb24, 300, 3000, 24, 0},
        NewImageCase{"Rgb24_3x1", 3, 1, ImageFormat::imfRgb24, 12, 12, 24, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(DibGraphicTest, NewImageCopiesTheGivenPaletteAndClearsItsTail) {
  PaletteRecord palette = PaletteOf({{1, 2, 3, 7}, {4, 5, 6, 9}, {7, 8, 9, 0}});
  // A version other than 0x300 must not survive the copy; NewImage writes its own.
  palette.palVersion = 0x123;
  TDibGraphic image;
  image.NewImage(4, 4, ImageFormat::imfPalette8, &palette, 0, 0);
  EXPECT_EQ(image.Palette().palVersion, 0x300);
  EXPECT_EQ(image.Palette().palNumEntries, 3);
  EXPECT_EQ(image.Palette().palPalEntry[1].peGreen, 5);
  // The palette's count decides the table size, not the bit depth: 3 here, although 8 bits could
  // address 256.
  EXPECT_EQ(image.InfoHeader().bmiHeader.biClrUsed, 3u);
  EXPECT_EQ(image.InfoHeader().bmiColors[2].rgbBlue, 9);
  palette.palPalEntry[0].peRed = 99;  // copied, not kept
  EXPECT_EQ(image.Palette().palPalEntry[0].peRed, 1);
  // The image's own palette may be handed back in.
  image.NewImage(2, 2, ImageFormat::imfPalette4, &image.Palette(), 0, 0);
  // The argument was a reference to the record that NewImage replaces. The three entries survive
  // just because they are taken before the old palette is cleared.
  EXPECT_EQ(image.Palette().palNumEntries, 3);
  EXPECT_EQ(image.Palette().palPalEntry[2].peRed, 7);
}

TEST_F(DibGraphicTest, NewImageFailuresLeaveTheImageEmpty) {
  const struct {
    const char* what;
    int width, height;
    ImageFormat format;
    const char* message;
  } cases[] = {
      {"format outside the six", 4, 4, static_cast<ImageFormat>(6),
       "Internal error: Invalid image format"},
      {"zero width", 0, 4, ImageFormat::imfRgb24, "CreateDibSection failed"},
      {"negative height", 4, -4, ImageFormat::imfPalette8, "CreateDibSection failed"},
      {"pixel memory beyond 32 bits", 100000, 100000, ImageFormat::imfRgb24,
       "CreateDibSection failed"},
      {"row beyond 32 bits", 2000000000, 1, ImageFormat::imfRgb24, "CreateDibSection failed"},
  };
  // The two oversized cases pass 32 bits at different steps. At 100000 x 100000 a row is a modest
  // 300000 bytes, but the image needs 30,000,000,000. With a width of 2,000,000,000 the single row
  // already needs 6,000,000,000 bytes, so row arithmetic in 32 bits would wrap before the height
  // is even used.
  for (const auto& c : cases) {
    TDibGraphic image;
    // Starting from a valid picture shows that a failed call also drops the old image, rather than
    // leaving it in place or half replaced.
    image.NewImage(3, 3, ImageFormat::imfRgb24, nullptr, 0, 0);
    EXPECT_EQ(MessageOf([&] { image.NewImage(c.width, c.height, c.format, nullptr, 0, 0); }),
              c.message)
        << c.what;
    EXPECT_TRUE(image.Empty()) << c.what;
    EXPECT_EQ(image.Width(), 0) << c.what;
    EXPECT_EQ(image.DC(), nullptr) << c.what;
    EXPECT_EQ(image.Canvas(), nullptr) << c.what;
    // A zero biSize means the header was cleared along with the pixels, the same state that
    // FreeImage leaves.
    EXPECT_EQ(image.InfoHeader().bmiHeader.biSize, 0u) << c.what;
  }
}

TEST_F(DibGraphicTest, NewImageTakesGivenResolution) {
  TDibGraphic image;
  // Different values for the two axes would expose a swap. They round to 72 / 0.0254 = 2834.6, so
  // 2835, and 300 / 0.0254 = 11811.02, so 11811.
  image.NewImage(2, 2, ImageFormat::imfGray8, nullptr, 72, 300);
  EXPECT_EQ(image.InfoHeader().bmiHeader.biXPelsPerMeter, 2835);
  EXPECT_EQ(image.InfoHeader().bmiHeader.biYPelsPerMeter, 11811);
  EXPECT_EQ(image.XDpi(), 72);
  EXPECT_EQ(image.YDpi(), 300);
}

TEST_F(DibGraphicTest, FreeImageKeepsFormatAndPalette) {
  TDibGraphic image;
  image.NewImage(5, 5, ImageFormat::imfGray4, nullptr, 0, 0);
  image.FreeImage();
  EXPECT_TRUE(image.Empty());
  EXPECT_EQ(image.Format(), ImageFormat::imfGray4);
  EXPECT_EQ(image.Palette().palNumEntries, 16);
  // The last default gray is white, so the entries themselves survive and not just their count.
  EXPECT_EQ(image.Palette().palPalEntry[15].peRed, 255);
  EXPECT_TRUE(AllZero(reinterpret_cast<const uint8_t*>(&image.InfoHeader()), sizeof(BITMAPINFO)));
}

TEST_F(DibGraphicTest, NewObjectIsEmptyBilevelWithZeroPalette) {
  TDibGraphic image;
  EXPECT_TRUE(image.Empty());
  EXPECT_EQ(image.Width(), 0);
  EXPECT_EQ(image.Height(), 0);
  EXPECT_EQ(image.Format(), ImageFormat::imfBilevel);
  // The resolution of an empty image reads as 0; the getter does not raise.
  EXPECT_EQ(image.XDpi(), 0);
  PaletteRecord zero{};
  EXPECT_EQ(std::memcmp(&image.Palette(), &zero, sizeof zero), 0);
}

TEST_F(DibGraphicTest, SettingASideRaises) {
  TDibGraphic image;
  image.NewImage(2, 2, ImageFormat::imfRgb24, nullptr, 0, 0);
  const char* message = "Dimensions must be change with the NewImage method";
  EXPECT_EQ(MessageOf([&] { image.SetWidth(5); }), message);
  EXPECT_EQ(MessageOf([&] { image.SetHeight(5); }), message);
  // The refused calls leave the picture as it was.
  EXPECT_EQ(image.Width(), 2);
}

// ---- Pixels -------------------------------------------------------------------------------

TEST_F(DibGraphicTest, TopLeftPixelLivesInTheLastRowOfMemory) {
  TDibGraphic image;
  image.NewImage(3, 4, ImageFormat::imfRgb24, nullptr, 0, 0);
  image.SetPixel(0, 0, MakeColorWord(0x11, 0x22, 0x33));
  // Rows are stored bottom-up, so row 0 of a picture 4 rows high starts 3 rows into memory, at
  // byte 3 * 12 = 36.
  const uint8_t* last = image.Bits() + 3 * image.RowSize();
  EXPECT_EQ(image.ScanLine(0), last);
  EXPECT_EQ(image.ScanLine(3), image.Bits());
  EXPECT_EQ(last[0], 0x33);  // blue, green, red
  EXPECT_EQ(last[1], 0x22);
  EXPECT_EQ(last[2], 0x11);
  EXPECT_EQ(image.GetPixel(0, 0), MakeColorWord(0x11, 0x22, 0x33));
}

TEST_F(DibGraphicTest, IndexLayoutOfTheIndexedFormats) {
  // A distinct index per pixel, read back through the reader and checked in memory.
  const struct {
    ImageFormat format;
    int x;
    unsigned index;
    // Offset in the row of the byte that holds pixel x, which is x * bits / 8. The leftmost pixel
    // takes the highest bits: bilevel x 9 is byte 1, mask 0x80 >> 1 = 0x40, and 4-bit x 3 is the
    // low nibble of byte 1.
    int byte;
    uint8_t memory;  // the byte after writing into a zero row
  } cases[] = {
      {ImageFormat::imfBilevel, 0, 1, 0, 0x80},  {ImageFormat::imfBilevel, 9, 1, 1, 0x40},
      {ImageFormat::imfBilevel, 7, 5, 0, 0x01},  // any value above 0 sets the bit
      {ImageFormat::imfGray4, 0, 0xA, 0, 0xA0},  {ImageFormat::imfPalette4, 3, 0x7, 1, 0x07},
      {ImageFormat::imfPalette4, 2, 0x1F, 1, 0xF0},  // the nibble keeps the low 4 bits
      {ImageFormat::imfGray8, 5, 200, 5, 200},   {ImageFormat::imfPalette8, 1, 0x1FF, 1, 0xFF},
  };
  for (const auto& c : cases) {
    // Packs the case into one number for the failure message: the last two digits are x, and those
    // before them the format.
    SCOPED_TRACE(static_cast<int>(c.format) * 100 + c.x);
    TDibGraphic image;
    image.NewImage(12, 2, c.format, nullptr, 0, 0);
    // Writing to row 1 leaves row 0 as a witness: a wrong row offset would show up there as a
    // nonzero byte.
    image.SetPixelIndex(c.x, 1, c.index);
    EXPECT_EQ(image.ScanLine(1)[c.byte], c.memory);
    EXPECT_TRUE(AllZero(image.ScanLine(0), image.RowSize()));
    const unsigned bits = static_cast<unsigned>(BitsPerPixelOf(c.format));
    // What should come back after the value is cut to the pixel's size. One-bit images test the
    // low byte for being above 0, so 5 gives 1; the others mask, so 0x1F in 4 bits gives 0xF and
    // 0x1FF in 8 bits gives 0xFF.
    const unsigned expected = bits == 1 ? ((c.index & 0xFF) > 0) : (c.index & ((1u << bits) - 1));
    EXPECT_EQ(image.GetPixelIndex(c.x, 1), expected);
    // Neighbours untouched.
    if (c.x > 0) {
      EXPECT_EQ(image.GetPixelIndex(c.x - 1, 1), 0);
    }
    // The largest x is 9 in an image 12 wide, so the right neighbour exists in each case.
    EXPECT_EQ(image.GetPixelIndex(c.x + 1, 1), 0);
  }
}

TEST_F(DibGraphicTest, OneBitIndexSetsTheBitForAnyPositiveValue) {
  TDibGraphic image;
  image.NewImage(8, 1, ImageFormat::imfBilevel, nullptr, 0, 0);
  image.SetPixelIndex(3, 0, 5);
  EXPECT_EQ(image.GetPixelIndex(3, 0), 1);
  // Writing 0 has to clear a bit that was set before, so the setter cannot merely OR the new value
  // in.
  image.SetPixelIndex(3, 0, 0);
  EXPECT_EQ(image.GetPixelIndex(3, 0), 0);
  image.SetPixelIndex(3, 0, 256);  // low 8 bits: 0
  EXPECT_EQ(image.GetPixelIndex(3, 0), 0);
}

TEST_F(DibGraphicTest, IndexBeyondThePaletteReadsBlack) {
  // Entry 0 is white and the last entry is (9, 9, 9), so neither falling back to the first entry
  // nor clamping to the last could pass for black.
  const PaletteRecord palette = PaletteOf({{255, 255, 255, 0}, {255, 0, 0, 0}, {0, 255, 0, 0},
                                           {0, 0, 255, 0}, {9, 9, 9, 0}});
  TDibGraphic image;
  image.NewImage(4, 1, ImageFormat::imfPalette4, &palette, 0, 0);
  // 9 fits in a nibble and is stored, but the palette ends at entry 4. Pixel 2 holds exactly 4,
  // the last index that still has a colour.
  image.SetPixelIndex(1, 0, 9);
  image.SetPixelIndex(2, 0, 4);
  EXPECT_EQ(image.GetPixel(0, 0), MakeColorWord(255, 255, 255));
  EXPECT_EQ(image.GetPixel(1, 0), MakeColorWord(0, 0, 0));
  EXPECT_EQ(image.GetPixel(2, 0), MakeColorWord(9, 9, 9));
}

TEST_F(DibGraphicTest, SetPixelOnIndexedImagesStoresTheNearestEntry) {
  TDibGraphic image;
  image.NewImage(4, 1, ImageFormat::imfPalette8, nullptr, 0, 0);
  image.SetPixel(0, 0, MakeColorWord(227, 180, 178));  // entry 30 (227, 179, 179)
  // Blue 250 is 5 away from entry 32 but 80 away from entry 1, so the closer entry wins over the
  // earlier one.
  image.SetPixel(1, 0, MakeColorWord(0, 0, 250));      // entry 32 is (0, 0, 255); 1 is 170
  image.SetPixel(2, 0, MakeColorWord(0, 0, 0));        // black: entry 0, not 16 or 248
  EXPECT_EQ(image.GetPixelIndex(0, 0), 30);
  EXPECT_EQ(image.GetPixelIndex(1, 0), 32);
  // Several entries are black; among equally near ones the lowest index is taken.
  EXPECT_EQ(image.GetPixelIndex(2, 0), 0);
  EXPECT_EQ(image.GetPixel(0, 0), MakeColorWord(227, 179, 179));

  // With just black and white, the nearest entry depends on the channel sum: half of 765 is 382.5,
  // so 383 goes to white and 382 to black.
  TDibGraphic bilevel;
  bilevel.NewImage(2, 1, ImageFormat::imfBilevel, nullptr, 0, 0);
  bilevel.SetPixel(0, 0, MakeColorWord(128, 128, 127));  // sum 383: white
  bilevel.SetPixel(1, 0, MakeColorWord(127, 128, 127));  // sum 382: black
  EXPECT_EQ(bilevel.GetPixelIndex(0, 0), 1);
  EXPECT_EQ(bilevel.GetPixelIndex(1, 0), 0);
}

TEST_F(DibGraphicTest, RgbImagesHaveNoPixelIndex) {
  TDibGraphic image;
  image.NewImage(2, 2, ImageFormat::imfRgb24, nullptr, 0, 0);
  // Reading and writing an index are both refused with the same message.
  const char* message = "The image does not have a palette";
  EXPECT_EQ(MessageOf([&] { image.GetPixelIndex(0, 0); }), message);
  EXPECT_EQ(MessageOf([&] { image.SetPixelIndex(0, 0, 1); }), message);
}

TEST_F(DibGraphicTest, RgbSetPixelIgnoresTheTopByte) {
  TDibGraphic image;
  image.NewImage(2, 1, ImageFormat::imfRgb24, nullptr, 0, 0);
  // A pixel takes 3 bytes. Storing all four bytes of the value would spill 0xFF into the blue
  // channel of the pixel to the right, which is why that neighbour is checked too.
  image.SetPixel(0, 0, static_cast<ColorWord>(0xFF102030));
  EXPECT_EQ(image.GetPixel(0, 0), MakeColorWord(0x10, 0x20, 0x30));
  EXPECT_EQ(image.GetPixel(1, 0), MakeColorWord(0, 0, 0));  // the neighbour untouched
}

// ---- Resolution ---------------------------------------------------------------------------

TEST_F(DibGraphicTest, ResolutionRoundTrips) {
  // Both directions must round to nearest. 1 dpi is 39.37 per metre, stored as 39, and 39 * 0.0254
  // = 0.99 has to read back as 1, not 0. In the same way 76 is stored as 2992, which converts back
  // to 75.997. 65535 is the largest value the 16-bit type holds.
  const struct {
    uint16_t dpi;
    int32_t pelsPerMetre;
  } cases[] = {{72, 2835}, {96, 3780}, {76, 2992}, {300, 11811}, {1, 39}, {65535, 2580118}};
  TDibGraphic image;
  image.NewImage(1, 1, ImageFormat::imfRgb24, nullptr, 0, 0);
  for (const auto& c : cases) {
    image.SetXDpi(c.dpi);
    image.SetYDpi(c.dpi);
    EXPECT_EQ(image.InfoHeader().bmiHeader.biXPelsPerMeter, c.pelsPerMetre) << c.dpi;
    EXPECT_EQ(image.InfoHeader().bmiHeader.biYPelsPerMeter, c.pelsPerMetre) << c.dpi;
    EXPECT_EQ(image.XDpi(), c.dpi);
    EXPECT_EQ(image.YDpi(), c.dpi);
  }
}

// ---- Assign -------------------------------------------------------------------------------

TEST_F(DibGraphicTest, AssignFromEmptyOrNoneLeavesEmpty) {
  TDibGraphic image, empty;
  image.NewImage(3, 3, ImageFormat::imfGray8, nullptr, 0, 0);
  image.Assign(&empty);
  EXPECT_TRUE(image.Empty());
  // The first Assign emptied the image, so it is filled again; otherwise the null case would prove
  // nothing.
  image.NewImage(3, 3, ImageFormat::imfGray8, nullptr, 0, 0);
  image.Assign(nullptr);
  EXPECT_TRUE(image.Empty());
}

TEST_F(DibGraphicTest, AssignCopiesPixelsPaletteFormatAndResolution) {
  const PaletteRecord palette = PaletteOf({{10, 20, 30, 0}, {40, 50, 60, 0}});
  TBitmapGraphic source;  // a derived class is a TDibGraphic source too
  source.NewImage(9, 3, ImageFormat::imfPalette4, &palette, 0, 0);
  source.SetXDpi(0);  // resolution 0 stays 0
  source.SetYDpi(150);
  // The sum modulo 2 keeps the indices inside the two-entry palette.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 9; ++x) source.SetPixelIndex(x, y, (x + y) % 2);
  TDibGraphic copy;
  copy.Assign(&source);
  EXPECT_EQ(copy.Width(), 9);
  EXPECT_EQ(copy.Height(), 3);
  EXPECT_EQ(copy.Format(), ImageFormat::imfPalette4);
  EXPECT_EQ(copy.XDpi(), 0);
  EXPECT_EQ(copy.YDpi(), 150);
  EXPECT_EQ(std::memcmp(&copy.Palette(), &source.Palette(), sizeof(PaletteRecord)), 0);
  // 9 pixels of 4 bits need 5 bytes and take 8, so this compares 24 bytes, padding included.
  EXPECT_EQ(std::memcmp(copy.Bits(), source.Bits(), 3 * source.RowSize()), 0);
  // The copy has pixel memory of its own, so changing or freeing one image does not touch the
  // other.
  EXPECT_NE(copy.Bits(), source.Bits());
  // Releasing the target's image before reading the source would leave nothing to copy when both
  // are the same object.
  copy.Assign(&copy);  // itself: unchanged
  EXPECT_EQ(copy.Width(), 9);
}

TEST_F(DibGraphicTest, AssignToTBitmapGives24BitCopyWithTheSameColours) {
  TDibGraphic image;
  image.NewImage(7, 5, ImageFormat::imfPalette8, nullptr, 0, 0);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) image.SetPixelIndex(x, y, static_cast<unsigned>(30 + 7 * y + x));
  // The indices run from 30 to 64, a different one for each of the 35 pixels, all within the
  // 256-entry default palette.
  TBitmap bitmap;
  bitmap.Assign(&image);
  EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf24bit);
  ASSERT_EQ(bitmap.Width(), 7);
  ASSERT_EQ(bitmap.Height(), 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) {
      const ColorWord c = image.GetPixel(x, y);
      EXPECT_EQ(bitmap.Canvas().Pixel(x, y), RGBColor(RedOf(c), GreenOf(c), BlueOf(c)))
          << x << "," << y;
    }
}

// A persistent class that is neither a TDibGraphic nor a TBitmap.
class TOtherThing : public TPersistent {
 public:
  std::string ClassName() const override { return "TOtherThing"; }
};

TEST_F(DibGraphicTest, AssignToAnotherClassRaises) {
  TDibGraphic image;
  image.NewImage(1, 1, ImageFormat::imfRgb24, nullptr, 0, 0);
  // This class has no Assign of its own, so the inherited one runs and ends in the error, which
  // names the source class first and then the target.
  TOtherThing other;
  EXPECT_EQ(MessageOf([&] { other.Assign(&image); }),
            "Cannot assign a TDibGraphic to a TOtherThing");
}

TEST_F(DibGraphicTest, AssignFromTBitmapTakesTheDisplayFormat) {
  // An 8-bit platform bitmap arrives as imfRgb24 with its colours; the caller's bitmap
  // keeps its own format.
  TBitmap bitmap;
  bitmap.SetPixelFormat(TPixelFormat::pf8bit);
  bitmap.SetWidth(6);
  bitmap.SetHeight(4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      bitmap.Canvas().SetPixel(x, y, (x + y) % 2 ? RGBColor(0, 0, 255) : RGBColor(255, 255, 255));
  TDibGraphic image;
  image.Assign(&bitmap);
  EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf8bit);
  ASSERT_EQ(image.Format(), ImageFormat::imfRgb24);
  ASSERT_EQ(image.Width(), 6);
  ASSERT_EQ(image.Height(), 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(image.GetPixel(x, y),
                (x + y) % 2 ? MakeColorWord(0, 0, 255) : MakeColorWord(255, 255, 255));
}

TEST_F(DibGraphicTest, AssignFromMonochromeTBitmapGivesBilevel) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(TPixelFormat::pf1bit);
  bitmap.SetWidth(10);
  bitmap.SetHeight(3);
  // Just one pixel is painted; the rest keeps the white of a new bitmap, which the neighbour at
  // (3, 1) confirms.
  bitmap.Canvas().SetPixel(2, 1, RGBColor(0, 0, 0));
  TDibGraphic image;
  image.Assign(&bitmap);
  ASSERT_EQ(image.Format(), ImageFormat::imfBilevel);
  EXPECT_EQ(image.GetPixel(2, 1), MakeColorWord(0, 0, 0));
  EXPECT_EQ(image.GetPixel(3, 1), MakeColorWord(255, 255, 255));
}

// A picture class of its own: a checkerboard of two colours.
class TCheckerGraphic : public TGraphic {
 public:
  static const TGraphicClassInfo& StaticClass() {
    // The static local gives the class one lasting address. Classes are told apart by comparing
    // such pointers, so a new object per call would break that.
    static const TGraphicClassInfo info{"TCheckerGraphic", &TGraphic::StaticClass(), nullptr};
    return info;
  }
  TGraphicClass ClassType() const override { return &StaticClass(); }
  bool Empty() const override { return false; }
  int Width() const override { return 4; }
  int Height() const override { return 3; }
  void SetWidth(int) override {}
  void SetHeight(int) override {}
  // Paints just the odd squares and leaves the others alone, so whatever background the caller
  // prepared shows through. The parity follows canvas coordinates, not the rectangle's corner.
  void Draw(TCanvas& canvas, const TRect& rect) override {
    for (int y = rect.Top; y < rect.Bottom; ++y)
      for (int x = rect.Left; x < rect.Right; ++x)
        if ((x + y) % 2) canvas.SetPixel(x, y, RGBColor(200, 100, 50));
  }
  // The stream methods do nothing, so Assign can get the picture just by drawing it.
  void LoadFromStream(TStream&) override {}
  void SaveToStream(TStream&) override {}
};

TEST_F(DibGraphicTest, AssignFromAnotherGraphicDrawsItOnBlack) {
  TCheckerGraphic checker;
  TDibGraphic image;
  // The source is neither a TDibGraphic nor a TBitmap, so its size and Draw are what Assign has to
  // work with. The squares the checker leaves out must come out black, not the white of a new
  // bitmap.
  image.Assign(&checker);
  ASSERT_EQ(image.Format(), ImageFormat::imfRgb24);
  ASSERT_EQ(image.Width(), 4);
  ASSERT_EQ(image.Height(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(image.GetPixel(x, y),
                (x + y) % 2 ? MakeColorWord(200, 100, 50) : MakeColorWord(0, 0, 0));
}

// ---- Draw ---------------------------------------------------------------------------------

TEST_F(DibGraphicTest, DrawCopiesUnscaledAtAnyPositionAndStretchesOtherwise) {
  TDibGraphic image;
  image.NewImage(2, 2, ImageFormat::imfRgb24, nullptr, 0, 0);
  // Indexed as [y][x], so the first pair is the top row.
  const ColorWord colours[2][2] = {{MakeColorWord(255, 0, 0), MakeColorWord(0, 255, 0)},
                                   {MakeColorWord(0, 0, 255), MakeColorWord(9, 9, 9)}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) image.SetPixel(x, y, colours[y][x]);
  auto asTColor = [](ColorWord c) { return RGBColor(RedOf(c), GreenOf(c), BlueOf(c)); };

  TBitmap target;
  target.SetPixelFormat(TPixelFormat::pf24bit);
  target.SetWidth(8);
  target.SetHeight(8);
  // Right and bottom are exclusive: 7 - 5 and 5 - 3 give 2 x 2, the image's own size.
  image.Draw(target.Canvas(), TRect{5, 3, 7, 5});  // unscaled at (5, 3)
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x)
      EXPECT_EQ(target.Canvas().Pixel(5 + x, 3 + y), asTColor(colours[y][x]));
  EXPECT_EQ(target.Canvas().Pixel(4, 3), RGBColor(255, 255, 255));  // new area is white

  // Each source pixel now covers a 2 x 2 block, so target (3, 1) shows colours[0][1], green. Four
  // distinct colours also reveal a flip in either direction.
  image.Draw(target.Canvas(), TRect{0, 0, 4, 4});  // stretched to twice the size
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(target.Canvas().Pixel(x, y), asTColor(colours[y / 2][x / 2])) << x << "," << y;
}

// ---- ImportBitmapHandle and the clipboard -----------------------------------------------

TEST_F(DibGraphicTest, ImportRefusesWhatIsNoBitmap) {
  TDibGraphic image;
  EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { image.ImportBitmapHandle(nullptr); }),
            "Invalid bitmap");
  HDC dc = CreateCompatibleDC(nullptr);
  // A valid handle of the wrong kind: the import has to check the object's type, not just whether
  // the handle is null.
  HPALETTE palette = CreateHalftonePalette(dc);
  EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { image.ImportBitmapHandle(palette); }),
            "Invalid bitmap");
  DeleteObject(palette);
  DeleteDC(dc);
}

TEST_F(DibGraphicTest, ImportOfAnIndexedDibSectionKeepsItsColourTableAndResolution) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = 40;
  info.bmiHeader.biWidth = 5;
  info.bmiHeader.biHeight = 2;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 8;
  // Limits the table to 3 entries although 8 bits allow 256; the imported palette must keep this
  // count.
  info.bmiHeader.biClrUsed = 3;
  info.bmiHeader.biXPelsPerMeter = 2835;
  // Left at 0 so the two axes take different routes: the horizontal value is converted (2835 *
  // 0.0254 = 72.009, so 72), the vertical one falls back to the display's.
  info.bmiHeader.biYPelsPerMeter = 0;
  info.bmiColors[0] = {0, 0, 0, 0};
  info.bmiColors[1] = {255, 0, 0, 0};   // blue
  info.bmiColors[2] = {0, 128, 255, 0};  // orange
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  // bits receives the address of the section's own pixel memory, valid until the section is
  // deleted.
  HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(section, nullptr);
  static_cast<uint8_t*>(bits)[0] = 2;  // bottom-left
  // The positive height stores the bottom row first. A row of 5 bytes is padded to 8, so byte 8 +
  // 4 is x 4 in the upper row, read back below as pixel (4, 0).
  static_cast<uint8_t*>(bits)[8 + 4] = 1;  // top-right
  TDibGraphic image;
  image.ImportBitmapHandle(section);
  EXPECT_EQ(image.Format(), ImageFormat::imfPalette8);
  EXPECT_EQ(image.Palette().palNumEntries, 3);
  EXPECT_EQ(image.GetPixel(0, 1), MakeColorWord(255, 128, 0));
  EXPECT_EQ(image.GetPixel(4, 0), MakeColorWord(0, 0, 255));
  EXPECT_EQ(image.XDpi(), 72);
  EXPECT_EQ(image.YDpi(), 96);  // none in the bitmap: NewImage takes the display's
  // The test deletes the section itself after the import.
  DeleteObject(section);
  DeleteDC(dc);
}

// ---- Image modules ------------------------------------------------------------------------

TEST(ImageModulesLifetime, RegistrationsLiveBetweenStartAndEnd) {
  // Holds just when no other guard is alive in the process, so one left behind by another test
  // would fail here.
  EXPECT_FALSE(DefaultPalettesExist());
  {
    ImageModules outer;
    {
      ImageModules inner;  // nested start: no second registration
      EXPECT_EQ(ImageFileFormats().size(), 10u);
    }
    EXPECT_TRUE(DefaultPalettesExist());  // the outer guard still holds them
    // Compared by position, so the order of registration counts as well. Two extensions may share
    // a class, as JPG and JPEG do.
    const std::vector<ImageFileFormat> expected = {
        {"BMP", &TBitmapGraphic::StaticClass()}, {"PNG", &TPngGraphic::StaticClass()},
        {"JPG", &TJpegGraphic::StaticClass()},   {"JPEG", &TJpegGraphic::StaticClass()},
        {"GIF", &TGifGraphic::StaticClass()},    {"WEBP", &TWebpGraphic::StaticClass()},
        {"HEIC", &THeicGraphic::StaticClass()},  {"HEIF", &THeicGraphic::StaticClass()},
        {"AVIF", &TAvifGraphic::StaticClass()},  {"SVG", &TSvgGraphic::StaticClass()},
    };
    // Must stop the test on a mismatch, since the loop below indexes the registered list by the
    // expected length.
    ASSERT_EQ(ImageFileFormats().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(ImageFileFormats()[i].extension, expected[i].extension);
      EXPECT_EQ(ImageFileFormats()[i].graphicClass, expected[i].graphicClass);
    }
    // Lookup ignores case, so "WebP" finds the entry registered as "WEBP".
    EXPECT_EQ(TPicture::FileFormatClass("bmp"), &TBitmapGraphic::StaticClass());
    EXPECT_EQ(TPicture::FileFormatClass("BMP"), &TBitmapGraphic::StaticClass());
    EXPECT_EQ(TPicture::FileFormatClass("jpeg"), &TJpegGraphic::StaticClass());
    EXPECT_EQ(TPicture::FileFormatClass("WebP"), &TWebpGraphic::StaticClass());
  }
  EXPECT_FALSE(DefaultPalettesExist());
  EXPECT_TRUE(ImageFileFormats().empty());
  // Without the modules, bmp goes back to the platform's own TBitmap, while png has no class to
  // fall back to.
  EXPECT_EQ(TPicture::FileFormatClass("bmp"), &TBitmap::StaticClass());
  EXPECT_EQ(TPicture::FileFormatClass("png"), nullptr);
  // Registering a format while no guard is alive raises instead of adding an entry that no guard
  // would remove.
  EXPECT_THROW(RegisterImageFileFormat("XYZ", "None", &TDibGraphic::StaticClass()),
               EVazodereError);
}

TEST_F(DibGraphicTest, RegisteredClassesAreCreatedByReference) {
  // Creates the object from its class record alone, as a caller does that has found the class by
  // file extension.
  auto graphic = TBitmapGraphic::StaticClass().create();
  ASSERT_NE(dynamic_cast<TBitmapGraphic*>(graphic.get()), nullptr);
  EXPECT_TRUE(graphic->Empty());
  EXPECT_EQ(graphic->ClassName(), "TBitmapGraphic");
  // The class records carry the inheritance too, so it can be checked without an object.
  EXPECT_TRUE(TBitmapGraphic::StaticClass().InheritsFrom(&TDibGraphic::StaticClass()));
}

}  // namespace
