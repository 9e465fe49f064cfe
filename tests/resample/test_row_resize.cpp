// The resize from a picture's rows as they are read (LoadResizedPicture) against the
// whole-picture path (LoadPictureToResize, then ResizePicture): the same main picture,
// byte for byte, for every filter, a table of sizes and a table of pictures (PNG of
// every colour type and depth, BMP of every uncompressed depth, both row orders,
// run-length BMP, alpha and key colours, pictures of many bands); the same refusal for a damaged file; and
// the files without a reading in rows left to the whole path.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/streams.h"
#include "platform/sysutils.h"
#include "resample/filters.h"
#include "resample/load_command.h"
#include "resample/resize_command.h"
#include "resample/row_resize.h"
#include "tests/support/bitmap_helpers.h"
#include "tests/support/bmp_builder.h"

namespace fs = std::filesystem;

namespace {

// Noise, so that every tap counts; `flat` gives one colour everywhere.
uint8_t Sample(int x, int y, int channel, uint32_t seed) {
  uint32_t v = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u) ^
               (static_cast<uint32_t>(channel + 1) * 83492791u) ^ seed;
  v ^= v >> 13;
  v *= 0x5bd1e995u;
  return static_cast<uint8_t>(v >> 24);
}

// A PNG of the colour type and depth; samples from Sample, an alpha channel's from
// `alpha` (x, y) when the type has one, a palette of 16 entries with tRNS when
// `paletteAlpha`.
struct PngPicture {
  const char* name;
  int width, height;
  int colourType;
  int depth;
  bool interlaced = false;
  std::function<int(int, int)> alpha = nullptr;  // 0..255
  bool paletteAlpha = false;
};

void WritePng(const std::string& path, const PngPicture& picture) {
  const int channels = picture.colourType == PNG_COLOR_TYPE_RGB         ? 3
                       : picture.colourType == PNG_COLOR_TYPE_RGBA      ? 4
                       : picture.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                      : 1;
  const int maxValue = (1 << picture.depth) - 1;
  std::vector<std::vector<png_byte>> rows(static_cast<size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y) {
    std::vector<int> values;
    for (int x = 0; x < picture.width; ++x)
      for (int c = 0; c < channels; ++c) {
        const bool alphaChannel = c == channels - 1 && (channels == 2 || channels == 4);
        const int byte = alphaChannel ? picture.alpha(x, y) : Sample(x, y, c, 7);
        values.push_back(picture.depth == 16 ? byte * 257 + (x & 1) : byte * maxValue / 255);
      }
    auto& row = rows[static_cast<size_t>(y)];
    if (picture.depth >= 8) {
      for (int v : values) {
        if (picture.depth == 16) row.push_back(static_cast<png_byte>(v >> 8));
        row.push_back(static_cast<png_byte>(v));
      }
    } else {
      row.assign((values.size() * static_cast<size_t>(picture.depth) + 7) / 8, 0);
      for (size_t i = 0; i < values.size(); ++i) {
        const size_t bit = i * static_cast<size_t>(picture.depth);
        row[bit / 8] |= static_cast<png_byte>(values[i] << (8 - picture.depth - bit % 8));
      }
    }
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), picture.depth, picture.colourType,
               picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  std::vector<png_byte> opacity;
  if (picture.colourType == PNG_COLOR_TYPE_PALETTE) {
    for (int i = 0; i <= maxValue; ++i) {
      palette.push_back({static_cast<png_byte>(i * 53), static_cast<png_byte>(i * 29),
                         static_cast<png_byte>(255 - i * 17)});
      opacity.push_back(static_cast<png_byte>(i * 255 / maxValue));
    }
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (picture.paletteAlpha)
      png_set_tRNS(png, info, opacity.data(), static_cast<int>(opacity.size()), nullptr);
  }
  png_write_info(png, info);
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

// An uncompressed BMP of the depth: a palette of 2^depth entries up to 8 bits, 5-5-5
// at 16, rows bottom-up or (topDown) top-down.
struct BmpPicture {
  const char* name;
  int width, height;
  int depth;
  bool topDown = false;
};

std::vector<uint8_t> MakeBmp(const BmpPicture& picture) {
  BmpBuilder bmp;
  bmp.width = picture.width;
  bmp.height = picture.topDown ? -picture.height : picture.height;
  bmp.bitCount = static_cast<uint16_t>(picture.depth);
  if (picture.depth <= 8)
    for (int i = 0; i < (1 << picture.depth); ++i)
      bmp.palette.push_back({static_cast<uint8_t>(i * 47), static_cast<uint8_t>(i * 13 + 90),
                             static_cast<uint8_t>(255 - i * 3)});
  const size_t rowBytes = (static_cast<size_t>(picture.width) * picture.depth + 31) / 32 * 4;
  for (int i = 0; i < picture.height; ++i) {
    const int y = picture.topDown ? i : picture.height - 1 - i;  // file row i is picture row y
    std::vector<uint8_t> row(rowBytes, 0);
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t s = Sample(x, y, 0, 3);
      switch (picture.depth) {
        case 1: case 4: {
          const size_t bit = static_cast<size_t>(x) * picture.depth;
          row[bit / 8] |= static_cast<uint8_t>((s >> (8 - picture.depth)) << (8 - picture.depth - bit % 8));
          break;
        }
        case 8: row[x] = s; break;
        case 16: row[2 * x] = s; row[2 * x + 1] = Sample(x, y, 1, 3) & 0x7F; break;
        default:
          for (int c = 0; c < picture.depth / 8; ++c)
            row[static_cast<size_t>(x) * (picture.depth / 8) + c] = Sample(x, y, c, 3);
      }
    }
    bmp.pixels.insert(bmp.pixels.end(), row.begin(), row.end());
  }
  return bmp.Build();
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  TMemoryStream stream;
  stream.LoadFromFile(path);
  return {stream.Memory(), stream.Memory() + stream.Size()};
}

// What a picture is, as far as anything after the resize can tell.
struct Outcome {
  std::vector<uint8_t> file;  // as a BMP file: format, colour table, resolution, pixels
  TPixelFormat format = TPixelFormat::pfDevice;
  TAlphaFormat alpha = TAlphaFormat::afIgnored;
  std::string error;          // exception class and message, when refused
  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out) {
  *out << (outcome.error.empty() ? std::to_string(outcome.file.size()) + " bytes" : outcome.error);
}

Outcome OutcomeOf(TBitmap& picture) {
  TMemoryStream stream;
  picture.SaveToStream(stream);
  return {{stream.Memory(), stream.Memory() + stream.Size()}, picture.PixelFormat(),
          picture.AlphaFormat(), {}};
}

std::string ErrorOf(const Exception& e) {
  return std::string(typeid(e).name()) + ": " + e.Message();
}

Outcome WholePath(const std::string& file, std::optional<KeyColour> key, PictureSize size,
                  const FilterEntry& filter) {
  try {
    TBitmap main, working;
    LoadPictureToResize(file, main, working, key, 0, 0);
    ResizePicture(working, main, IntToStr(size.width), IntToStr(size.height), filter);
    return OutcomeOf(main);
  } catch (const Exception& e) {
    return {{}, {}, {}, ErrorOf(e)};
  }
}

// The rows path, or the whole path for a file it leaves (as vexilo-make does); `read`
// tells whether it took the file.
Outcome RowPath(const std::string& file, std::optional<KeyColour> key, PictureSize size,
                const FilterEntry& filter, bool* read = nullptr) {
  try {
    TBitmap main, working;
    const bool took = LoadResizedPicture(file, main, working, key,
                                         [&](int, int) { return size; }, filter);
    if (read) *read = took;
    if (!took) return WholePath(file, key, size, filter);
    return OutcomeOf(main);
  } catch (const Exception& e) {
    if (read) *read = true;
    return {{}, {}, {}, ErrorOf(e)};
  }
}

class RowResize : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("vexilo-row-resize-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

  // Every filter and size on the file: the same outcome both ways, the rows path taken.
  void ExpectSameEverywhere(const std::string& file, std::optional<KeyColour> key = std::nullopt) {
    static const PictureSize kSizes[] = {{1, 1}, {5, 3}, {17, 13}, {96, 128}, {61, 7}};
    for (const FilterEntry& filter : FilterTable)
      for (const PictureSize size : kSizes) {
        SCOPED_TRACE(std::string(filter.Name) + " " + std::to_string(size.width) + "x" +
                     std::to_string(size.height));
        bool read = false;
        const Outcome rows = RowPath(file, key, size, filter, &read);
        EXPECT_TRUE(read);
        const Outcome whole = WholePath(file, key, size, filter);
        EXPECT_EQ(whole.error, "");
        ASSERT_EQ(rows, whole);
      }
  }

  fs::path folder_;
};

TEST_F(RowResize, PngOfEveryKindGivesTheWholePathsBytes) {
  const auto falling = [](int x, int) { return 255 - (x * 37) % 256; };
  const auto opaque = [](int, int) { return 255; };
  const auto holes = [](int x, int y) { return (x + y) % 5 == 0 ? 0 : 255; };
  const PngPicture cases[] = {
      {"rgb", 37, 29, PNG_COLOR_TYPE_RGB, 8},
      {"rgb16", 23, 41, PNG_COLOR_TYPE_RGB, 16},
      {"rgba", 31, 19, PNG_COLOR_TYPE_RGBA, 8, false, falling},
      {"rgba-opaque", 19, 31, PNG_COLOR_TYPE_RGBA, 8, false, opaque},
      {"rgba16-holes", 29, 23, PNG_COLOR_TYPE_RGBA, 16, false, holes},
      {"grey1", 33, 17, PNG_COLOR_TYPE_GRAY, 1},
      {"grey4", 17, 33, PNG_COLOR_TYPE_GRAY, 4},
      {"grey8", 40, 3, PNG_COLOR_TYPE_GRAY, 8},
      {"grey16", 3, 40, PNG_COLOR_TYPE_GRAY, 16},
      {"grey-alpha", 21, 21, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, holes},
      {"palette2", 35, 18, PNG_COLOR_TYPE_PALETTE, 2},
      {"palette4-trns", 18, 35, PNG_COLOR_TYPE_PALETTE, 4, false, nullptr, true},
      {"one-pixel", 1, 1, PNG_COLOR_TYPE_RGB, 8},
      // Many bands: the reading and the filtering overlap on two threads.
      {"tall", 97, 601, PNG_COLOR_TYPE_RGB, 8},
      {"tall-alpha", 301, 203, PNG_COLOR_TYPE_RGBA, 8, false, falling},
  };
  for (const PngPicture& picture : cases) {
    SCOPED_TRACE(picture.name);
    const std::string file = PathOf(std::string(picture.name) + ".png");
    WritePng(file, picture);
    ExpectSameEverywhere(file);
  }
}

TEST_F(RowResize, BmpOfEveryDepthAndRowOrderGivesTheWholePathsBytes) {
  const BmpPicture cases[] = {
      {"1", 37, 29, 1},        {"1-top-down", 29, 37, 1, true}, {"4", 33, 18, 4},
      {"4-top-down", 18, 33, 4, true}, {"8", 35, 21, 8},        {"16", 21, 35, 16},
      {"24", 39, 17, 24},      {"24-top-down", 17, 39, 24, true}, {"32", 27, 27, 32},
      {"one-pixel", 1, 1, 24}, {"tall", 91, 403, 24},           {"tall-top-down", 403, 91, 8, true},
  };
  for (const BmpPicture& picture : cases) {
    SCOPED_TRACE(picture.name);
    const std::string file = PathOf(std::string(picture.name) + ".bmp");
    WriteBytes(file, MakeBmp(picture));
    ExpectSameEverywhere(file);
  }
}

// An 8-bit run-length BMP of 37 x 50 (colour-table entry 0 not black): runs and
// absolute pixels on the bottom rows, a delta over more than a band, the end of the
// bitmap before the top rows; or (pastTheTop) a run on the top row, then one past it.
std::vector<uint8_t> RunLengthBmp(bool pastTheTop = false) {
  BmpBuilder bmp;
  bmp.width = 37;
  bmp.height = 50;
  bmp.compression = 1;  // BI_RLE8
  for (int i = 0; i < 256; ++i)
    bmp.palette.push_back({static_cast<uint8_t>(i * 7 + 40), static_cast<uint8_t>(i * 3),
                           static_cast<uint8_t>(255 - i)});
  auto& data = bmp.pixels;
  for (int row = 0; row < 10; ++row) {
    data.insert(data.end(), {static_cast<uint8_t>(5 + row), static_cast<uint8_t>(row * 20)});
    data.insert(data.end(), {0, 5, 1, 2, 3, 4, 5, 0});  // five absolute pixels, padded
    data.insert(data.end(), {0, 0});                    // end of line
  }
  data.insert(data.end(), {0, 2, 4, 20});  // delta: 4 right, 20 up
  for (int row = 30; row < 40; ++row) {
    data.insert(data.end(), {static_cast<uint8_t>(30 - row % 7), static_cast<uint8_t>(200 + row)});
    data.insert(data.end(), {0, 0});
  }
  if (pastTheTop) data.insert(data.end(), {0, 2, 0, 9, 4, 1, 0, 0, 3, 9});
  data.insert(data.end(), {0, 1});  // end of bitmap
  return bmp.Build();
}

TEST_F(RowResize, RunLengthBmpGivesTheWholePathsBytes) {
  const std::string made = PathOf("runs.bmp");
  WriteBytes(made, RunLengthBmp());
  for (const std::string& file :
       {made, TestData("bmpsuite/g/pal4rle.bmp"), TestData("bmpsuite/g/pal8rle.bmp"),
        TestData("bmpsuite/q/pal4rletrns.bmp"), TestData("bmpsuite/q/pal8rletrns.bmp"),
        TestData("bmpsuite/q/pal4rlecut.bmp"), TestData("bmpsuite/q/pal8rlecut.bmp")}) {
    SCOPED_TRACE(file);
    ExpectSameEverywhere(file);
  }
}

TEST_F(RowResize, AKeyColourGivesTheWholePathsBytes) {
  const std::string png = PathOf("rgba.png"), bmp = PathOf("8.bmp");
  WritePng(png, {"rgba", 45, 33, PNG_COLOR_TYPE_RGBA, 8, false, [](int x, int) { return x * 5; }});
  WriteBytes(bmp, MakeBmp({"8", 33, 45, 8}));
  // Colours that the pictures hold: their first pixels'.
  TBitmap picture;
  picture.LoadFromFile(bmp);
  const uint32_t inBmp = ColorValue(picture.Canvas().Pixel(0, 0));  // red in the low byte
  ExpectSameEverywhere(bmp, KeyColour{static_cast<uint8_t>(inBmp), static_cast<uint8_t>(inBmp >> 8),
                                      static_cast<uint8_t>(inBmp >> 16)});
  ExpectSameEverywhere(png, KeyColour{Sample(0, 0, 0, 7), Sample(0, 0, 1, 7), Sample(0, 0, 2, 7)});
}

// The pictures of the test data folder: each both ways gives the same picture or the
// same refusal, whether the rows path takes the file or leaves it to the whole path.
TEST_F(RowResize, EveryTestPictureGivesTheWholePathsOutcome) {
  const FilterEntry& lanczos = FilterTable[5];
  for (const char* folder : {"pictures/png", "pictures/jpeg", "pictures/gif", "pictures/webp",
                             "bmpsuite/g", "bmpsuite/q", "bmpsuite/b"}) {
    for (const auto& entry : fs::directory_iterator(TestData(folder))) {
      SCOPED_TRACE(entry.path().string());
      const std::string file = entry.path().string();
      const Outcome rows = RowPath(file, std::nullopt, {13, 11}, lanczos);
      EXPECT_EQ(rows, WholePath(file, std::nullopt, {13, 11}, lanczos));
    }
  }
}

TEST_F(RowResize, FilesWithoutARowReadingAreLeftToTheWholePath) {
  const std::string interlaced = PathOf("interlaced.png");
  WritePng(interlaced, {"interlaced", 20, 20, PNG_COLOR_TYPE_RGB, 8, true});
  for (const std::string& file :
       {interlaced, TestData("pictures/jpeg/rgb.jpg"), TestData("pictures/gif/opaque.gif"),
        TestData("pictures/webp/lossy.webp"), TestData("bmpsuite/q/rgba32-1.bmp")}) {
    SCOPED_TRACE(file);
    TBitmap main, working;
    LoadPicture(TestData("pictures/png/rgb.png"), main, working);
    const Outcome before = OutcomeOf(main);
    EXPECT_FALSE(LoadResizedPicture(file, main, working, std::nullopt,
                                    [](int, int) { return PictureSize{4, 4}; }, FilterTable[0]));
    EXPECT_EQ(OutcomeOf(main), before);
  }
}

// A file damaged part-way: the same refusal after some rows, neither picture changed;
// a missing file: the same refusal before any.
TEST_F(RowResize, ADamagedFileGivesTheWholePathsRefusal) {
  const std::string png = PathOf("photo.png"), bmp = PathOf("photo.bmp");
  WritePng(png, {"photo", 200, 300, PNG_COLOR_TYPE_RGB, 8});
  WriteBytes(bmp, MakeBmp({"photo", 200, 300, 24}));
  const std::vector<uint8_t> pngBytes = ReadBytes(png), bmpBytes = ReadBytes(bmp);
  std::vector<uint8_t> flipped = pngBytes;
  flipped[flipped.size() * 3 / 5] ^= 0x55;  // inside the pixel data: a bad checksum
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"cut.png", {pngBytes.begin(), pngBytes.begin() + pngBytes.size() * 3 / 5}},
      {"flipped.png", flipped},
      {"cut.bmp", {bmpBytes.begin(), bmpBytes.end() - 1}},
      // Runs past the top row, after every row was drawn.
      {"runs-past-the-top.bmp", RunLengthBmp(true)},
      {"header-only.bmp", {bmpBytes.begin(), bmpBytes.begin() + 54}},
      {"missing.png", {}},  // no file at all
      {"missing.bmp", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = PathOf(c.name);
    if (!c.bytes.empty()) WriteBytes(file, c.bytes);
    TBitmap main, working;
    LoadPicture(TestData("pictures/png/rgb.png"), main, working);
    const HBITMAP mainBefore = main.Handle(), workingBefore = working.Handle();
    std::string rowsError;
    try {
      LoadResizedPicture(file, main, working, std::nullopt,
                         [](int, int) { return PictureSize{96, 128}; }, FilterTable[5]);
    } catch (const Exception& e) {
      rowsError = ErrorOf(e);
    }
    EXPECT_NE(rowsError, "");
    EXPECT_EQ(rowsError, WholePath(file, std::nullopt, {96, 128}, FilterTable[5]).error);
    EXPECT_EQ(main.Handle(), mainBefore);
    EXPECT_EQ(working.Handle(), workingBefore);
  }
}

}  // namespace
