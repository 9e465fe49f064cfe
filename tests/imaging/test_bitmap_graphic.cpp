// TBitmapGraphic: the BMP writer's layout, and the reader's two paths on files built
// byte by byte for each rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "imaging/bitmap_graphic.h"
#include "imaging/image_modules.h"
#include "platform/sysutils.h"
#include "tests/support/bmp_builder.h"

namespace {

using Path = TBitmapGraphic::ReadPath;
using Bytes = std::vector<uint8_t>;

// Gives the tests a shared way in and out of the class: Read feeds bytes through a memory stream
// and Save returns what the writer produced. Both let exceptions through, so a test that expects a
// refusal catches it itself.
class BitmapGraphicTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so this is constructed before the test body and
  // destroyed after it, and outlives every image that is local to the body.
  ImageModules modules_;

  // Reads bytes through ReadFrame from a memory stream, optionally behind `lead` bytes
  // of something else (the stream is then positioned at the BMP).
  static void Read(TBitmapGraphic& image, const Bytes& bytes, size_t lead = 0) {
    TMemoryStream stream;
    const Bytes junk(lead, 0xEE);
    stream.Write(junk.data(), static_cast<int64_t>(junk.size()));
    stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    // Leaves the stream at the first byte of the BMP, not at 0. With a nonzero lead, a reader that
    // took file offsets from the start of the stream would land in the 0xEE filler.
    stream.SetPosition(static_cast<int64_t>(lead));
    image.LoadFromStream(stream);
  }

  static Bytes Save(TBitmapGraphic& image) {
    TMemoryStream stream;
    image.SaveToStream(stream);
    // Copies the bytes out, since the stream and its memory end with this function.
    return Bytes(stream.Memory(), stream.Memory() + stream.Size());
  }
};

// Turns a refused read into its message. Only Exception and types derived from it are caught;
// anything else escapes and fails the calling test.
std::string ReadError(const Bytes& bytes) {
  TBitmapGraphic image;
  TMemoryStream stream;
  stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
  stream.SetPosition(0);
  try {
    image.LoadFromStream(stream);
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

// ---- Writer ---------------------------------------------------------------------------------

struct SaveCase {
  const char* name;
  int width, height;
  ImageFormat format;
  int paletteEntries;  // -1: the default palette
  // Data offset is 14 + 40 header bytes plus 4 per palette entry, and the file size adds the
  // padded rows: 32 x 32 with 256 entries gives 54 + 1024 = 1078, then 1078 + 32 * 32 = 2102.
  uint32_t fileSize, dataOffset;
  uint16_t bitCount;
};

class SaveLayout : public BitmapGraphicTest, public ::testing::WithParamInterface<SaveCase> {};

// Checks each header field at its fixed offset, then the colour table at 54 and the pixels at
// dataOffset. The expected sizes come from the case, not from the image, so an error shared by
// NewImage and the writer still shows.
TEST_P(SaveLayout, FileSizeOffsetHeaderTableAndPixels) {
  const SaveCase& c = GetParam();
  TBitmapGraphic image;
  PaletteRecord palette{};
  palette.palVersion = 0x300;
  // The -1 of a default palette becomes 0 here so that the unsigned count does not wrap; the
  // record is then not passed to NewImage at all.
  palette.palNumEntries = static_cast<uint16_t>(std::max(c.paletteEntries, 0));
  // Red and blue run in opposite directions so that a swapped channel order shows: entry 3 is (3,
  // 7, 252) and must be stored as 252, 7, 3, 0.
  for (int i = 0; i < palette.palNumEntries; ++i)
    palette.palPalEntry[i] = PALETTEENTRY{static_cast<uint8_t>(i), 7, static_cast<uint8_t>(255 - i), 0};
  image.NewImage(c.width, c.height, c.format, c.paletteEntries < 0 ? nullptr : &palette, 72, 96);
  // Fills the whole pixel memory, row padding included, because the final comparison covers the
  // padding too. The factor 37 is odd, so the values repeat only after 256 bytes and a shifted
  // block does not match.
  for (int64_t i = 0; i < static_cast<int64_t>(image.InfoHeader().bmiHeader.biSizeImage); ++i)
    image.Bits()[i] = static_cast<uint8_t>(i * 37 + 11);
  const Bytes file = Save(image);

  // Has to stop the test on a mismatch: the reads below use fixed offsets and would run past the
  // end of a shorter file.
  ASSERT_EQ(file.size(), c.fileSize);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(le::Read32(file, 2), c.fileSize);
  EXPECT_EQ(le::Read32(file, 6), 0u);
  EXPECT_EQ(le::Read32(file, 10), c.dataOffset);
  EXPECT_EQ(le::Read32(file, 14), 40u);
  EXPECT_EQ(static_cast<int32_t>(le::Read32(file, 18)), c.width);
  EXPECT_EQ(static_cast<int32_t>(le::Read32(file, 22)), c.height);
  EXPECT_EQ(le::Read16(file, 26), 1);
  EXPECT_EQ(le::Read16(file, 28), c.bitCount);
  EXPECT_EQ(le::Read32(file, 30), 0u);
  EXPECT_EQ(le::Read32(file, 34), c.fileSize - c.dataOffset);
  // Dots per inch become pixels per metre by dividing by 0.0254, rounded to nearest: 72 gives
  // 2834.6, so 2835, and 96 gives 3779.5, so 3780.
  EXPECT_EQ(le::Read32(file, 38), 2835u);
  EXPECT_EQ(le::Read32(file, 42), 3780u);
  // The number of colours follows from the room between the headers and the pixels: an offset of
  // 66 gives (66 - 54) / 4 = 3 entries, and 54 gives none for 24 bits.
  EXPECT_EQ(le::Read32(file, 46), (c.dataOffset - 54) / 4);
  EXPECT_EQ(le::Read32(file, 50), 0u);
  // Compares with the image's own palette rather than the record built above, so the cases with a
  // default palette are checked as well. Each entry is stored blue, green, red, 0.
  for (uint32_t i = 0; i < (c.dataOffset - 54) / 4; ++i) {
    const PALETTEENTRY& e = image.Palette().palPalEntry[i];
    EXPECT_EQ((std::array<int, 4>{file[54 + 4 * i], file[55 + 4 * i], file[56 + 4 * i], file[57 + 4 * i]}),
              (std::array<int, 4>{e.peBlue, e.peGreen, e.peRed, 0}))
        << i;
  }
  // The pixel block must equal Bits() byte for byte: rows go out in the order they have in memory,
  // with their padding.
  EXPECT_EQ(std::memcmp(file.data() + c.dataOffset, image.Bits(), c.fileSize - c.dataOffset), 0);
}

// Rows are padded to 4 bytes: 17 one-bit pixels take 4 bytes, 5 eight-bit pixels take 8, and 9
// four-bit pixels also take 8. The cases with one and three entries show that the table is as long
// as the palette, not as long as the bit count would allow.
INSTANTIATE_TEST_SUITE_P(
    Formats, SaveLayout,
    ::testing::Values(
        SaveCase{"Palette8_32x32", 32, 32, ImageFormat::imfPalette8, 256, 2102, 1078, 8},
        SaveCase{"Rgb24_100x10", 100, 10, ImageFormat::imfRgb24, -1, 3054, 54, 24},
        SaveCase{"Bilevel_17x2", 17, 2, ImageFormat::imfBilevel, 2, 70, 62, 1},
        SaveCase{"Bilevel_default", 17, 2, ImageFormat::imfBilevel, -1, 70, 62, 1},
        SaveCase{"Gray4_default", 3, 3, ImageFormat::imfGray4, -1, 54 + 64 + 12, 54 + 64, 4},
        SaveCase{"Gray8_default", 4, 1, ImageFormat::imfGray8, -1, 54 + 1024 + 4, 54 + 1024, 8},
        SaveCase{"Palette8_three_entries", 5, 2, ImageFormat::imfPalette8, 3, 54 + 12 + 16, 66, 8},
        SaveCase{"Palette4_one_entry", 9, 1, ImageFormat::imfPalette4, 1, 54 + 4 + 8, 58, 4}),
    [](const auto& param) { return std::string(param.param.name); });

// The image keeps whole dots per inch, so a file's resolution may change on the way through: 3000
// per metre is 76.2 dpi, kept as 76, and 76 / 0.0254 is written as 2992. A value of 1 rounds down
// to 0 and is written as 0.
TEST_F(BitmapGraphicTest, ResolutionIsReadAtOffsets38And42AndWrittenBack) {
  const struct {
    int32_t x, y;
    int xDpi, yDpi;
    uint32_t writtenX, writtenY;
  } cases[] = {
      {2835, 2835, 72, 72, 2835, 2835},
      {3000, 3780, 76, 96, 2992, 3780},
      {0, 0, 0, 0, 0, 0},
      {-2835, 1, 65464, 0, 2577323, 0},  // -72 kept to its low 16 bits
  };
  for (const auto& c : cases) {
    BmpBuilder b;
    b.xPelsPerMeter = c.x;
    b.yPelsPerMeter = c.y;
    b.bitCount = 24;
    // Four 24-bit pixels fill 12 bytes exactly, so the two rows have no padding.
    b.pixels.assign(2 * 12, 0x40);
    TBitmapGraphic image;
    Read(image, b.Build());
    EXPECT_EQ(image.XDpi(), c.xDpi) << c.x;
    EXPECT_EQ(image.YDpi(), c.yDpi) << c.y;
    const Bytes file = Save(image);
    EXPECT_EQ(le::Read32(file, 38), c.writtenX) << c.x;
    EXPECT_EQ(le::Read32(file, 42), c.writtenY) << c.y;
  }
}

TEST_F(BitmapGraphicTest, FileTooShortForBothResolutionFieldsGivesResolutionZero) {
  // A core header, 24 bits, 2 x 2: 14 + 12 + 16 = 42 bytes, so offset 38 holds pixels
  // and offset 42 lies past the end.
  BmpBuilder b;
  b.headerSize = 12;
  b.bitCount = 24;
  b.width = 2;
  b.height = 2;
  b.pixels.assign(16, 0x40);
  const Bytes file = b.Build();
  ASSERT_EQ(file.size(), 42u);
  TBitmapGraphic image;
  Read(image, file);
  ASSERT_EQ(image.LastReadPath(), Path::Decoder);
  // Four whole bytes do stand at offset 38, but they are pixels (0x40 each). XDpi must be 0 as
  // well, not just YDpi, whose field is missing.
  EXPECT_EQ(image.XDpi(), 0);
  EXPECT_EQ(image.YDpi(), 0);
  EXPECT_EQ(image.GetPixel(1, 1), MakeColorWord(0x40, 0x40, 0x40));
}

// ---- Reader: primary path ---------------------------------------------------------------

TEST_F(BitmapGraphicTest, GrayRampFileReadsAsPalette8) {
  BmpBuilder b;
  b.width = 4;
  b.height = 1;
  // Index and gray level are equal here, so the pixel bytes can be read as colours. Even with such
  // a ramp the reader must give imfPalette8 and not imfGray8.
  for (int i = 0; i < 256; ++i)
    b.palette.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)});
  b.pixels = {0, 100, 200, 255};
  TBitmapGraphic image;
  Read(image, b.Build());
  EXPECT_EQ(image.LastReadPath(), Path::Decoder);
  EXPECT_EQ(image.Format(), ImageFormat::imfPalette8);
  EXPECT_EQ(image.Palette().palNumEntries, 256);
  EXPECT_EQ(image.GetPixel(1, 0), MakeColorWord(100, 100, 100));
  EXPECT_EQ(image.GetPixel(3, 0), MakeColorWord(255, 255, 255));
}

TEST_F(BitmapGraphicTest, FourBitFileWithFiveColoursHasSixteenEntriesTheRestBlack) {
  BmpBuilder b;
  b.bitCount = 4;
  b.width = 3;
  b.height = 1;
  // Makes the colour table five entries (20 bytes) long instead of the sixteen that 4 bits would
  // imply, so the pixels start at 14 + 40 + 20 = 74.
  b.coloursUsed = 5;
  b.palette = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {250, 0, 5}};
  // The high nibble is the left pixel: 0x4F gives indices 4 and 15, and 0x20 gives index 2. Index
  // 15 is outside the five stored colours and has to find a black entry.
  b.pixels = {0x4F, 0x20, 0, 0};
  TBitmapGraphic image;
  Read(image, b.Build());
  ASSERT_EQ(image.LastReadPath(), Path::Decoder);
  EXPECT_EQ(image.Format(), ImageFormat::imfPalette4);
  EXPECT_EQ(image.Palette().palNumEntries, 16);
  EXPECT_EQ(image.Palette().palVersion, 0x300);
  for (int i = 5; i < 16; ++i) EXPECT_EQ(ColorWordOf(image.Palette().palPalEntry[i]), MakeColorWord(0, 0, 0)) << i;
  EXPECT_EQ(image.GetPixel(0, 0), MakeColorWord(250, 0, 5));
  EXPECT_EQ(image.GetPixelIndex(1, 0), 15);
  EXPECT_EQ(image.GetPixel(1, 0), MakeColorWord(0, 0, 0));
  EXPECT_EQ(image.GetPixel(2, 0), MakeColorWord(3, 3, 3));
}

TEST_F(BitmapGraphicTest, OneBitFileKeepsItsPaletteOrder) {
  BmpBuilder b;
  b.bitCount = 1;
  b.width = 3;
  b.height = 1;
  // White comes first on purpose: index 0 must stay white, and the reader may not reorder the pair
  // or invert the bits to suit a black-first palette.
  b.palette = {{255, 255, 255}, {0, 0, 0}};
  b.pixels = {0x40, 0, 0, 0};  // bits 0 1 0
  TBitmapGraphic image;
  Read(image, b.Build());
  ASSERT_EQ(image.LastReadPath(), Path::Decoder);
  EXPECT_EQ(image.Format(), ImageFormat::imfBilevel);
  EXPECT_EQ(image.GetPixel(0, 0), MakeColorWord(255, 255, 255));
  EXPECT_EQ(image.GetPixel(1, 0), MakeColorWord(0, 0, 0));
  EXPECT_EQ(image.GetPixelIndex(1, 0), 1);
}

TEST_F(BitmapGraphicTest, CoreHeaderTakesThreeByteColourEntries) {
  BmpBuilder b;
  b.headerSize = 12;
  b.bitCount = 4;
  b.width = 2;
  b.height = 2;
  // Sixteen entries of 3 bytes make a 48-byte table. Stepping through it 4 bytes at a time would
  // put every colour after the first out of place, and the red of i * 10 would show it.
  for (int i = 0; i < 16; ++i) b.palette.push_back({static_cast<uint8_t>(i * 10), 1, 2});
  // The first row of the file is the bottom one with indices 1 and 2; the second is the top one
  // with 3 and 15, hence red 150 at (1, 0).
  b.pixels = {0x12, 0, 0, 0, 0x3F, 0, 0, 0};
  TBitmapGraphic image;
  Read(image, b.Build());
  ASSERT_EQ(image.LastReadPath(), Path::Decoder);
  EXPECT_EQ(image.Format(), ImageFormat::imfPalette4);
  EXPECT_EQ(image.GetPixel(0, 1), MakeColorWord(10, 1, 2));  // bottom row first in file
  EXPECT_EQ(image.GetPixel(1, 1), MakeColorWord(20, 1, 2));
  EXPECT_EQ(image.GetPixel(1, 0), MakeColorWord(150, 1, 2));
}

TEST_F(BitmapGraphicTest, BitmapArrayReadsItsFirstBitmap) {
  BmpBuilder b;
  // Puts 14 more bytes in front of the "BM" header. The stored pixel offset counts them too, 14 +
  // 14 + 40 = 68, so it is relative to the start of the array header.
  b.arrayHeader = true;
  b.bitCount = 24;
  b.width = 1;
  b.height = 1;
  b.pixels = {1, 2, 3, 0};
  TBitmapGraphic image;
  Read(image, b.Build());
  EXPECT_EQ(image.LastReadPath(), Path::Decoder);
  EXPECT_EQ(image.GetPixel(0, 0), MakeColorWord(3, 2, 1));
}

TEST_F(BitmapGraphicTest, FileInsideAStreamReadsLikeTheFileAlone) {
  BmpBuilder b;
  b.bitCount = 24;
  b.width = 2;
  b.height = 2;
  // Differs from the builder's default of 2835, so the 76 dpi expected below can only come from
  // this file's own field and not from the filler in front of it.
  b.xPelsPerMeter = 3000;
  b.pixels = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
  TBitmapGraphic alone, inside;
  Read(alone, b.Build());
  Read(inside, b.Build(), 100);
  EXPECT_EQ(inside.LastReadPath(), Path::Decoder);
  EXPECT_EQ(inside.XDpi(), 76);
  ASSERT_EQ(inside.Width(), 2);
  // Compares both 8-byte rows, padding included.
  EXPECT_EQ(std::memcmp(inside.Bits(), alone.Bits(), 16), 0);
  EXPECT_EQ(inside.GetPixel(1, 0), MakeColorWord(12, 11, 10));
}

// Large pixel memory freed by one image is taken over by the next without being
// cleared; whatever the file does not give must still read as 0.
TEST_F(BitmapGraphicTest, PixelsTheFileDoesNotGiveAreZeroInReusedMemory) {
  const struct {
    const char* what;
    uint16_t bitCount;
    uint32_t compression;
    Bytes data;
    size_t givenBytes;  // pixel bytes the data fills, from the start of the memory
    uint8_t givenValue;
  } cases[] = {
      {"RLE8 ending after one run", 8, 1, {4, 0x22, 0, 1}, 4, 0x22},
      {"compression refused by both paths", 24, 3, Bytes(64, 0x33), 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ImageFormat format = c.bitCount == 24 ? ImageFormat::imfRgb24 : ImageFormat::imfPalette8;
    const int height = c.bitCount == 24 ? 1024 : 2048;  // 3 MiB and 2 MiB of pixels
    {
      // The inner scope matters: it frees the filled memory before the next image asks for a block
      // of the same size. The value 0xAB then marks any byte left over from it.
      TBitmapGraphic dirty;
      dirty.NewImage(1024, height, format, nullptr, 0, 0);
      std::memset(dirty.Bits(), 0xAB, dirty.InfoHeader().bmiHeader.biSizeImage);
    }
    BmpBuilder b;
    b.bitCount = c.bitCount;
    b.compression = c.compression;
    b.width = 1024;
    b.height = height;
    if (c.bitCount == 8) b.palette.assign(256, {1, 2, 3});
    b.pixels = c.data;
    TBitmapGraphic image;
    try {
      Read(image, b.Build());
    } catch (const Exception&) {
      // Refused by the fallback too: the image stays as the decoder left it.
    }
    // Holds after a refusal as well: the decoder had already set the picture's size and taken its
    // memory, and that memory is what the counts below look at.
    ASSERT_EQ(image.Height(), height);
    const uint8_t* bits = image.Bits();
    const size_t size = image.InfoHeader().bmiHeader.biSizeImage;
    // Rows lie bottom-up in memory, so the run of four 0x22 at the start of the data is also at
    // the start of Bits(). The second case gives no bytes, so its whole 3 MiB must be 0.
    EXPECT_EQ(std::count(bits, bits + c.givenBytes, c.givenValue),
              static_cast<std::ptrdiff_t>(c.givenBytes));
    EXPECT_EQ(std::count(bits + c.givenBytes, bits + size, 0),
              static_cast<std::ptrdiff_t>(size - c.givenBytes));
  }
}

// Uncompressed rows the file does not hold are not made up: a file that declares more
// than it holds is refused by the decoder before it takes pixel memory, and by the
// fallback too. (A 4 KiB file declaring 30000 x 30000 once became a 2.7 GB picture.)
TEST_F(BitmapGraphicTest, TruncatedPixelDataIsRefusedBeforeAnyPixelMemory) {
  BmpBuilder b;
  b.width = 4;
  b.height = 3;
  b.coloursUsed = 2;
  b.palette = {{0, 0, 0}, {9, 9, 9}};
  b.pixels = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};  // one byte short of three 4-byte rows
  TBitmapGraphic image;
  // The exception comes after both paths have refused, yet the decoder's own reason can still be
  // read from the image afterwards.
  EXPECT_THROW(Read(image, b.Build()), EInvalidGraphic);
  EXPECT_EQ(image.LastDecoderError(), "gbm_read_header failed.");
  EXPECT_TRUE(image.Empty());
  // The same image object is used again after its failed read and must take the completed file
  // normally.
  b.pixels.push_back(1);  // whole: read
  Read(image, b.Build());
  EXPECT_EQ(image.LastReadPath(), Path::Decoder);
  EXPECT_EQ(image.GetPixelIndex(3, 0), 1);
}

// ---- Run-length data ----------------------------------------------------------------------

struct RleCase {
  const char* name;
  uint16_t bitCount;
  uint32_t compression;
  int width, height;
  // A pair (count, value) is a run. After a zero count, 0 ends the row, 1 ends the bitmap, 2 moves
  // right and up by the next two bytes, and 3 or more announces that many literal pixels, padded
  // to an even number of bytes.
  Bytes data;
  std::vector<std::vector<int>> expected;  // indices, top row first
};

class RunLength : public BitmapGraphicTest, public ::testing::WithParamInterface<RleCase> {};

// Compares indices rather than colours, over every pixel including those the data skips, which
// must read as 0.
TEST_P(RunLength, DecodesIntoBottomUpRowsWithinBounds) {
  const RleCase& c = GetParam();
  BmpBuilder b;
  b.bitCount = c.bitCount;
  b.compression = c.compression;
  b.width = c.width;
  b.height = c.height;
  // The header's colour count stays 0, so the table needs the full number for the bit count: 16 or
  // 256.
  for (int i = 0; i < (1 << c.bitCount); ++i)
    b.palette.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)});
  b.pixels = c.data;
  TBitmapGraphic image;
  Read(image, b.Build());
  ASSERT_EQ(image.LastReadPath(), Path::Decoder) << image.LastDecoderError();
  ASSERT_EQ(image.Height(), c.height);
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      EXPECT_EQ(image.GetPixelIndex(x, y), c.expected[y][x]) << x << "," << y;
  // Row padding stays untouched.
  const int used = (c.width * c.bitCount + 7) / 8;
  for (int y = 0; y < c.height; ++y)
    for (int i = used; i < image.RowSize(); ++i) EXPECT_EQ(image.ScanLine(y)[i], 0) << y;
}

// In Rle8Delta, 1,1 writes index 1 at x 0 of the bottom row; 0,2,2,1 moves from x 1 to x 3 and one
// row up; 1,2 writes there. In Rle4OddLiteralOfFivePixels the five nibbles take three bytes and a
// fourth pads them; without skipping it, the run 1,0xF0 would be misread. Data that ends early
// keeps what was decoded so far.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunLength,
    ::testing::Values(
        RleCase{"Rle8RunsAndLiteral", 8, 1, 5, 2,
                {3, 7, 0, 0, 0, 5, 1, 2, 3, 4, 5, 0, 0, 1},
                {{1, 2, 3, 4, 5}, {7, 7, 7, 0, 0}}},
        RleCase{"Rle8EarlyLineEndAfterThreePixels", 8, 1, 5, 2,
                {3, 9, 0, 0, 2, 4, 0, 1},
                {{4, 4, 0, 0, 0}, {9, 9, 9, 0, 0}}},
        RleCase{"Rle8EarlyBitmapEnd", 8, 1, 3, 3, {2, 6, 0, 1, 5, 5}, {{0, 0, 0}, {0, 0, 0}, {6, 6, 0}}},
        RleCase{"Rle8Delta", 8, 1, 4, 3, {1, 1, 0, 2, 2, 1, 1, 2, 0, 1},
                {{0, 0, 0, 0}, {0, 0, 0, 2}, {1, 0, 0, 0}}},
        RleCase{"Rle8RunPastTheRowIsCut", 8, 1, 3, 2, {9, 8, 0, 0, 1, 4, 0, 1},
                {{4, 0, 0}, {8, 8, 8}}},
        RleCase{"Rle8LiteralPastTheRowIsCut", 8, 1, 2, 1, {0, 5, 1, 2, 3, 4, 5, 0, 0, 1}, {{1, 2}}},
        RleCase{"Rle8DeltaPastThePictureEndsIt", 8, 1, 2, 2, {1, 3, 0, 2, 0, 200, 1, 9, 0, 1},
                {{0, 0}, {3, 0}}},
        RleCase{"Rle8DataEndsEarly", 8, 1, 4, 2, {2, 5, 0, 0, 1}, {{0, 0, 0, 0}, {5, 5, 0, 0}}},
        RleCase{"Rle8CutInsideALiteral", 8, 1, 4, 1, {0, 4, 1, 2}, {{1, 2, 0, 0}}},
        RleCase{"Rle8MoreRowsThanThePicture", 8, 1, 1, 2, {1, 1, 0, 0, 1, 2, 0, 0, 1, 3, 0, 0},
                {{2}, {1}}},
        RleCase{"Rle4RunsAlternateNibbles", 4, 2, 5, 1, {5, 0x12, 0, 1}, {{1, 2, 1, 2, 1}}},
        RleCase{"Rle4LiteralPaddedToWords", 4, 2, 7, 2,
                {0, 3, 0x45, 0x60, 0, 0, 4, 0xAB, 0, 1},
                {{10, 11, 10, 11, 0, 0, 0}, {4, 5, 6, 0, 0, 0, 0}}},
        RleCase{"Rle4OddLiteralOfFivePixels", 4, 2, 6, 1, {0, 5, 0x12, 0x34, 0x50, 0x00, 1, 0xF0, 0, 1},
                {{1, 2, 3, 4, 5, 15}}}),
    [](const auto& param) { return std::string(param.param.name); });

// ---- Reader: the fallback -----------------------------------------------------------------

TEST_F(BitmapGraphicTest, RefusedFilesGoToThePlatformBitmap) {
  const struct {
    const char* what;
    int headerSize;
    uint16_t bitCount;
    uint32_t compression;
    int32_t height;
    const char* decoderError;
    // The level of the top row's red and the bottom row's blue as the platform bitmap
    // reads them: 200 stored in an 8-bit channel stays 200; the 16-bit file stores the
    // full 5-bit value 31, which scales to 0..255 as (31 * 255 + 15) / 31 = 255.
    uint8_t level;
  } cases[] = {
      {"108-byte header", 108, 24, 0, 2, "gbm_read_header failed.", 200},
      {"124-byte header", 124, 24, 0, 2, "gbm_read_header failed.", 200},
      {"16 bits", 40, 16, 0, 2, "gbm_read_header failed.", 255},
      {"32 bits", 40, 32, 0, 2, "gbm_read_header failed.", 200},
      {"32 bits with bit fields", 40, 32, 3, 2, "gbm_read_header failed.", 200},
      {"top-down 24 bits", 40, 24, 0, -2, "gbm_read_header failed.", 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BmpBuilder b;
    b.headerSize = c.headerSize;
    b.bitCount = c.bitCount;
    b.compression = c.compression;
    b.width = 2;
    b.height = c.height;
    // Row length padded to 4 bytes: 2 pixels take 4 bytes at 16 bits, and 8 bytes at both 24 and
    // 32 bits.
    const int rowSize = ((2 * c.bitCount + 31) / 32) * 4;
    // Top row red, bottom row blue, in each bit count's own layout; no other channel set.
    Bytes top, bottom;
    if (c.bitCount == 24) {
      top = {0, 0, 200, 0, 0, 200, 0, 0};
      bottom = {200, 0, 0, 200, 0, 0, 0, 0};
    } else if (c.bitCount == 16) {  // 5-5-5: red in bits 10-14
      // Little-endian 0x7C00, which is 31 shifted left by 10; the blue row below is 0x001F, the
      // same level in the lowest five bits.
      top = {0x00, 0x7C, 0x00, 0x7C};
      bottom = {0x1F, 0x00, 0x1F, 0x00};
    } else {
      top = {0, 0, 200, 0, 0, 0, 200, 0};
      bottom = {200, 0, 0, 0, 200, 0, 0, 0};
    }
    top.resize(rowSize);
    bottom.resize(rowSize);
    if (c.compression == 3) {  // masks in place of a colour table: red, green, blue
      // Stores each mask lowest byte first, so the red mask 0x00FF0000 becomes 00 00 FF 00.
      for (uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu})
        for (int k = 0; k < 4; ++k) b.pixels.push_back(static_cast<uint8_t>(mask >> (8 * k)));
    }
    // A negative height means the file stores its top row first, so the two rows trade places. The
    // expected picture is the same in every case.
    const Bytes& first = c.height < 0 ? top : bottom;
    const Bytes& second = c.height < 0 ? bottom : top;
    b.pixels.insert(b.pixels.end(), first.begin(), first.end());
    b.pixels.insert(b.pixels.end(), second.begin(), second.end());
    Bytes file = b.Build();
    if (c.compression == 3) {  // the masks are part of the header area, not the pixels
      // The builder took the masks for pixels and set the offset to 54. Moving it by three masks
      // of 4 bytes, to 66, makes it point at the first real row.
      le::Put32(file, 10, le::Read32(file, 10) + 12);
    }
    TBitmapGraphic image;
    Read(image, file);
    EXPECT_EQ(image.LastReadPath(), Path::Fallback);
    EXPECT_EQ(image.LastDecoderError(), c.decoderError);
    EXPECT_EQ(image.Format(), ImageFormat::imfRgb24);
    // Also holds for the file with height -2: the image reports a positive height.
    ASSERT_EQ(image.Height(), 2);
    for (int x = 0; x < 2; ++x) {
      // Red above and blue below tells the two possible mistakes apart: flipped rows exchange the
      // colours between the rows, and swapped channels turn red into blue.
      EXPECT_EQ(image.GetPixel(x, 0), MakeColorWord(c.level, 0, 0)) << "top row, x " << x;
      EXPECT_EQ(image.GetPixel(x, 1), MakeColorWord(0, 0, c.level)) << "bottom row, x " << x;
    }
    // The builder's default of 2835 per metre is 72 dpi, so the resolution fields count on the
    // fallback path too.
    EXPECT_EQ(image.XDpi(), 72);
  }
}

TEST_F(BitmapGraphicTest, DecoderFailureMessages) {
  const struct {
    const char* what;
    Bytes file;
    const char* decoderError;
  } cases[] = {
      {"palette cut off",
       [] {
         BmpBuilder b;
         b.palette = {{1, 2, 3}};
         Bytes f = b.Build();
         // Ends the file two bytes into the colour table, which starts at 54.
         f.resize(56);
         return f;
       }(),
       "gbm_read_header failed."},
      {"compression 3 on 24 bits",
       [] {
         BmpBuilder b;
         b.bitCount = 24;
         b.compression = 3;
         // Enough for two uncompressed rows of 12 bytes, so the header is accepted and the failure
         // comes from the compression, in the data step.
         b.pixels.assign(24, 0);
         return b.Build();
       }(),
       "gbm_read_data failed."},
      {"RLE8 on a 4-bit file",
       [] {
         BmpBuilder b;
         b.bitCount = 4;
         b.compression = 1;
         b.palette.assign(16, {1, 1, 1});
         b.pixels = {0, 1};
         return b.Build();
       }(),
       "gbm_read_data failed."},
      {"more pixel memory than can be had",
       [] {
         // 2^31 pixels of RLE8, with a stream long enough to describe them (end-of-line
         // codes): the file is believed, and the memory is what fails.
         BmpBuilder b;
         b.bitCount = 8;
         b.compression = 1;
         b.palette.assign(256, {1, 1, 1});
         b.width = 65536;
         b.height = 32768;
         // One two-byte code covers at most 255 pixels, so 2^31 pixels need at least 8421505
         // codes, or 16843010 bytes. The product is taken in 64 bits because 65536 * 32768 does
         // not fit in an int.
         b.pixels.assign(static_cast<size_t>((int64_t{65536} * 32768 + 254) / 255 * 2), 0);
         return b.Build();
       }(),
       "CreateDibSection failed"},
      {"more pixels than the file holds",
       [] {
         BmpBuilder b;
         b.bitCount = 24;
         // A row takes 300000 bytes, so the picture would need 30000000000, more than 32 bits can
         // count, against the 16 bytes supplied.
         b.width = 100000;
         b.height = 100000;
         b.pixels.assign(16, 0);
         return b.Build();
       }(),
       "gbm_read_header failed."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TBitmapGraphic image;
    try {
      Read(image, c.file);
    } catch (const Exception&) {
      // The fallback may refuse it too; the decoder's reason is kept either way.
    }
    EXPECT_EQ(image.LastDecoderError(), c.decoderError);
  }
}

TEST_F(BitmapGraphicTest, FilesNeitherPathReadsRaiseThePlatformError) {
  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"empty", {}},
      {"not a BMP", Bytes(64, 'x')},
      {"two bits per pixel",
       [] {
         // Palette and pixels are complete for this bit count (4 entries, two rows of 4 bytes),
         // which leaves the bit count itself as the reason for the refusal.
         BmpBuilder b;
         b.bitCount = 2;
         b.palette.assign(4, {1, 1, 1});
         b.pixels.assign(8, 0);
         return b.Build();
       }()},
      {"headers cut off",
       [] {
         BmpBuilder b;
         Bytes f = b.Build();
         // Keeps the file header and the first 16 bytes of the info header, so the file stops
         // right after the bit count.
         f.resize(30);
         return f;
       }()},
      {"zero width",
       [] {
         BmpBuilder b;
         b.width = 0;
         return b.Build();
       }()},
      {"two planes",
       [] {
         BmpBuilder b;
         // The colour table and both rows are complete, so the plane count is the only odd field.
         b.planes = 2;
         b.palette.assign(256, {0, 0, 0});
         b.pixels.assign(8, 0);
         return b.Build();
       }()},
  };
  // The message expected is the platform bitmap's, not one of the decoder's, since the fallback
  // has the last word.
  for (const auto& c : cases)
    EXPECT_EQ(ReadError(c.file), "Bitmap image is not valid") << c.what;
}

// ---- Round trips ----------------------------------------------------------------------------

TEST_F(BitmapGraphicTest, TwentyFourBitFileOfThePlatformBitmapKeepsItsPixelBytes) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(TPixelFormat::pf24bit);
  bitmap.SetWidth(13);
  bitmap.SetHeight(7);
  // Each channel depends on x and y differently and stays below 256 (at most 228, 186 and 72), so
  // no value wraps. Rows are 39 bytes plus one of padding.
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 13; ++x)
      bitmap.Canvas().SetPixel(x, y, RGBColor(static_cast<uint8_t>(x * 19), static_cast<uint8_t>(y * 31),
                                              static_cast<uint8_t>(x * y)));
  TMemoryStream written;
  bitmap.SaveToStream(written);
  const Bytes original(written.Memory(), written.Memory() + written.Size());

  TBitmapGraphic image;
  Read(image, original);
  ASSERT_EQ(image.LastReadPath(), Path::Decoder);
  EXPECT_EQ(image.Format(), ImageFormat::imfRgb24);
  EXPECT_EQ(image.GetPixel(12, 6), MakeColorWord(12 * 19, 6 * 31, 72));
  const Bytes again = Save(image);
  // The two writers need not use the same header length, so each file's pixels are found through
  // its own offset field.
  const uint32_t from = le::Read32(original, 10), to = le::Read32(again, 10);
  // Must stop the test on a mismatch, because std::equal below is given no end for the second
  // range.
  ASSERT_EQ(original.size() - from, again.size() - to);
  EXPECT_TRUE(std::equal(original.begin() + from, original.end(), again.begin() + to));
}

TEST_F(BitmapGraphicTest, WrittenFilesOfEveryFormatReadBack) {
  // Gray formats come back as the palette formats of their bit count, with the same
  // palette and pixels.
  const struct {
    ImageFormat written, read;
  } cases[] = {{ImageFormat::imfBilevel, ImageFormat::imfBilevel},
               {ImageFormat::imfGray4, ImageFormat::imfPalette4},
               {ImageFormat::imfGray8, ImageFormat::imfPalette8},
               {ImageFormat::imfPalette4, ImageFormat::imfPalette4},
               {ImageFormat::imfPalette8, ImageFormat::imfPalette8},
               {ImageFormat::imfRgb24, ImageFormat::imfRgb24}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.written));
    TBitmapGraphic image;
    // No palette is passed, so the formats that need one use their default.
    image.NewImage(11, 5, c.written, nullptr, 72, 72);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 11; ++x) image.SetPixel(x, y, MakeColorWord(static_cast<uint8_t>(x * 23), static_cast<uint8_t>(y * 50), 90));
    TBitmapGraphic back;
    Read(back, Save(image));
    EXPECT_EQ(back.LastReadPath(), Path::Decoder);
    EXPECT_EQ(back.Format(), c.read);
    // Compares with what the first image holds, not with the colours passed to SetPixel, because
    // the smaller formats cannot hold all of them.
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 11; ++x) EXPECT_EQ(back.GetPixel(x, y), image.GetPixel(x, y)) << x << "," << y;
  }
}

TEST_F(BitmapGraphicTest, PictureContainerLoadsAnyBmpAsTBitmapGraphic) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const auto folder = std::filesystem::temp_directory_path() / ("vexilo-imaging-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  TBitmapGraphic image;
  image.NewImage(3, 2, ImageFormat::imfRgb24, nullptr, 0, 0);
  // The pixel sits in the last column of the bottom row, so a mirrored or flipped result would not
  // find its colour at (2, 1).
  image.SetPixel(2, 1, MakeColorWord(5, 6, 7));
  // The container has to choose the class from the extension whatever its case.
  for (const char* name : {"lower.bmp", "UPPER.BMP", "Mixed.Bmp"}) {
    const std::string path = (folder / name).string();
    image.SaveToFile(path);
    TPicture picture;
    picture.LoadFromFile(path);
    // The cast proves which class the picture created; a graphic of another type gives null and
    // stops the test before it is used.
    auto* loaded = dynamic_cast<TBitmapGraphic*>(picture.Graphic());
    ASSERT_NE(loaded, nullptr) << name;
    EXPECT_EQ(loaded->LastReadPath(), Path::Decoder);
    EXPECT_EQ(loaded->GetPixel(2, 1), MakeColorWord(5, 6, 7));
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
