// BMP files through LoadPictureFile: the platform bitmap's reading, byte for byte, for
// every file without an alpha mask; the opacity for 32-bit files that declare one.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "picture_formats/bmp_alpha.h"
#include "picture_formats/picture_files.h"
#include "platform/sysutils.h"
#include "tests/support/bitmap_helpers.h"
#include "tests/support/bmp_builder.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// Every BMP of the corpus: both readers refuse it with the same message, or both read
// it; without an alpha mask to the same bytes, with one to the same colours.
TEST(BmpThroughLoadPictureFile, ReadsEveryCorpusFileAsThePlatformBitmapDoes) {
  int files = 0, withAlpha = 0;
  for (const auto& entry : fs::recursive_directory_iterator(TestData("bmpsuite"))) {
    if (entry.path().extension() != ".bmp") continue;
    SCOPED_TRACE(entry.path().string());
    ++files;
    TBitmap platform, loaded;
    std::string platformError, loadedError;
    try {
      platform.LoadFromFile(entry.path().string());
    } catch (const Exception& e) {
      platformError = e.Message();
    }
    try {
      LoadPictureFile(entry.path().string(), loaded);
    } catch (const Exception& e) {
      loadedError = e.Message();
    }
    ASSERT_EQ(loadedError, platformError);
    if (!platformError.empty()) continue;
    const uint32_t alphaMask = BmpAlphaMask(ReadBytes(entry.path()));
    if (alphaMask == 0) {
      EXPECT_EQ(loaded.PixelFormat(), platform.PixelFormat());
      EXPECT_EQ(loaded.AlphaFormat(), TAlphaFormat::afIgnored);
      EXPECT_EQ(StoredRows(loaded), StoredRows(platform));
      continue;
    }
    ++withAlpha;
    EXPECT_EQ(loaded.PixelFormat(), TPixelFormat::pf32bit);
    platform.SetPixelFormat(TPixelFormat::pf32bit);
    for (int y = 0; y < loaded.Height(); ++y)
      for (int x = 0; x < loaded.Width(); ++x)
        ASSERT_EQ(std::memcmp(loaded.ScanLine(y) + 4 * x, platform.ScanLine(y) + 4 * x, 3), 0)
            << x << ", " << y;
  }
  EXPECT_GT(files, 80);  // the whole corpus was seen
  EXPECT_GT(withAlpha, 0);
}

class BmpAlphaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = fs::temp_directory_path() / ("vexilo-bmp-alpha-" + std::to_string(::getpid()) + ".bmp");
  }
  void TearDown() override { fs::remove(file_); }

  // A 4 x 2 32-bit bit-field BMP whose pixel values are given as stored (top row first),
  // with the masks in a header of headerSize bytes.
  void WriteBmp(int headerSize, uint32_t compression, const uint32_t (&masks)[4],
                const std::vector<uint32_t>& pixels) {
    BmpBuilder bmp;
    bmp.headerSize = headerSize;
    bmp.bitCount = 32;
    bmp.compression = compression;
    for (int y = bmp.height - 1; y >= 0; --y)
      for (int x = 0; x < bmp.width; ++x) le::Append32(bmp.pixels, pixels[static_cast<size_t>(y * 4 + x)]);
    std::vector<uint8_t> bytes = bmp.Build();
    for (int i = 0; i < 4; ++i) le::Put32(bytes, 14 + 40 + 4 * static_cast<size_t>(i), masks[i]);
    std::ofstream(file_, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  fs::path file_;
};

constexpr uint32_t kBitFields = 3;

TEST_F(BmpAlphaTest, AnAlphaMaskGivesEachPixelItsOpacity) {
  const struct {
    const char* what;
    int headerSize;
    uint32_t compression;
    uint32_t masks[4];  // red, green, blue, alpha
    // Stored values of the colour (10, 20, 30) with opacity 0, 85, 170 or 255.
    uint32_t (*value)(uint32_t opacity);
  } cases[] = {
      {"V4, BGRA", 108, kBitFields, {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
       [](uint32_t a) { return (a << 24) | (10u << 16) | (20u << 8) | 30u; }},
      {"V5, RGBA order", 124, kBitFields, {0xFF, 0xFF00, 0xFF0000, 0xFF000000},
       [](uint32_t a) { return (a << 24) | (30u << 16) | (20u << 8) | 10u; }},
      {"56-byte header, alpha low", 56, kBitFields, {0xFF000000, 0xFF0000, 0xFF00, 0xFF},
       [](uint32_t a) { return (10u << 24) | (20u << 16) | (30u << 8) | a; }},
      {"V5 without bit fields", 124, 0, {0, 0, 0, 0xFF000000},
       [](uint32_t a) { return (a << 24) | (10u << 16) | (20u << 8) | 30u; }},
      {"2-bit alpha", 108, kBitFields, {0xFF0000, 0xFF00, 0xFF, 0xC0000000},
       [](uint32_t a) { return ((a / 85) << 30) | (10u << 16) | (20u << 8) | 30u; }},
  };
  const uint8_t opacities[4] = {0, 85, 170, 255};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint32_t> pixels;
    for (int i = 0; i < 8; ++i) pixels.push_back(c.value(opacities[i % 4]));
    WriteBmp(c.headerSize, c.compression, c.masks, pixels);
    TBitmap bitmap;
    LoadPictureFile(file_.string(), bitmap);
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf32bit);
    EXPECT_EQ(bitmap.AlphaFormat(), TAlphaFormat::afDefined);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) {
        const uint8_t* p = bitmap.ScanLine(y) + 4 * x;
        EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}),
                  (std::vector<int>{30, 20, 10, opacities[x]}))
            << x << ", " << y;
      }
  }
}

// A writer that fills the alpha bytes with 0 means an opaque picture, as does a file
// whose alpha mask is absent or overlaps a colour.
TEST_F(BmpAlphaTest, NoOpacityMeansAnOpaquePicture) {
  const struct {
    const char* what;
    int headerSize;
    uint32_t masks[4];
    uint32_t value;
    uint8_t fourthByte;  // as it comes out
  } cases[] = {
      {"alpha mask, every alpha 0", 108, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 0x000A141E, 255},
      {"no alpha mask", 108, {0xFF0000, 0xFF00, 0xFF, 0}, 0x7F0A141E, 0x7F},
      {"alpha overlaps red", 108, {0xFF0000, 0xFF00, 0xFF, 0xFFFF0000}, 0x7F0A141E, 0x7F},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBmp(c.headerSize, kBitFields, c.masks, std::vector<uint32_t>(8, c.value));
    TBitmap bitmap;
    LoadPictureFile(file_.string(), bitmap);
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf32bit);
    EXPECT_EQ(bitmap.AlphaFormat(), TAlphaFormat::afIgnored);
    const uint8_t* p = bitmap.ScanLine(1) + 4 * 3;
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{0x1E, 0x14, 0x0A, c.fourthByte}));
  }
}

}  // namespace
