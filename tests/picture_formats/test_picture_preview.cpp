// LoadPicturePreview: what it reads of each format for a preview box, and that a reduced
// reading shows the very pixels of the whole picture it stands for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "picture_formats/picture_files.h"
#include "platform/sysutils.h"
#include "tests/support/bitmap_helpers.h"
#include "tests/support/png_writer.h"

namespace fs = std::filesystem;

namespace {

class PicturePreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vexilo-preview-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Path(const char* name) const { return (fs::path(folder_) / name).string(); }
  std::string folder_;
};

// An interlaced PNG whose first pass covers the box is previewed from that pass alone:
// pixel (i, j) is the whole picture's pixel (8 i, 8 j). A box larger than the first pass,
// or a file without interlacing, gets the whole picture.
TEST_F(PicturePreviewTest, AnInterlacedPngShowsItsFirstPass) {
  const std::string interlaced = Path("interlaced.png"), plain = Path("plain.png");
  WriteTestPng(interlaced, 1030, 800, true);
  WriteTestPng(plain, 1030, 800, false);
  TBitmap whole;
  LoadPictureFile(interlaced, whole);

  TBitmap preview;
  const PicturePreview read = LoadPicturePreview(interlaced, 127, 98, preview);
  EXPECT_EQ(read.size.width, 1030);
  EXPECT_EQ(read.size.height, 800);
  EXPECT_FALSE(read.whole);
  ASSERT_EQ(preview.Width(), 129);
  ASSERT_EQ(preview.Height(), 100);
  EXPECT_EQ(preview.AlphaFormat(), whole.AlphaFormat());
  for (int j = 0; j < preview.Height(); ++j)
    for (int i = 0; i < preview.Width(); ++i)
      for (int k = 0; k < 4; ++k)
        ASSERT_EQ(preview.ScanLine(j)[4 * i + k], whole.ScanLine(8 * j)[4 * (8 * i) + k])
            << i << ", " << j << ", byte " << k;

  for (const auto& [file, boxWidth] : {std::pair{interlaced, 130}, std::pair{plain, 127}}) {
    SCOPED_TRACE(file + " in a box " + std::to_string(boxWidth) + " wide");
    TBitmap all;
    const PicturePreview wholeRead = LoadPicturePreview(file, boxWidth, 98, all);
    EXPECT_TRUE(wholeRead.whole);
    EXPECT_EQ(StoredRows(all), StoredRows(whole));
  }
}

// A JPEG is read at the smallest scale that still covers the box, its size told upright;
// the other formats are read whole, as LoadPictureFile reads them.
TEST_F(PicturePreviewTest, AJpegIsReadAtAReducedScaleAndTheRestWhole) {
  const struct {
    const char* file;
    int boxWidth, boxHeight;
    int width, height;  // the picture's own
    int readWidth, readHeight;
  } cases[] = {
      {"jpeg/scaling.jpg", 50, 37, 203, 149, 51, 38},
      {"jpeg/scaling.jpg", 127, 98, 203, 149, 203, 149},
      {"jpeg/scaling.jpg", 26, 18, 203, 149, 26, 19},
      {"jpeg/rgb.jpg", 4, 4, 24, 16, 6, 4},
      {"png/rgba.png", 4, 4, 24, 16, 24, 16},
      {"gif/transparent.gif", 4, 4, 24, 16, 24, 16},
      {"webp/lossy.webp", 4, 4, 24, 16, 24, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " for " + std::to_string(c.boxWidth) + " x " +
                 std::to_string(c.boxHeight));
    const std::string path = TestData(std::string("pictures/") + c.file);
    TBitmap preview;
    const PicturePreview read = LoadPicturePreview(path, c.boxWidth, c.boxHeight, preview);
    EXPECT_EQ(read.size.width, c.width);
    EXPECT_EQ(read.size.height, c.height);
    EXPECT_EQ(preview.Width(), c.readWidth);
    EXPECT_EQ(preview.Height(), c.readHeight);
    EXPECT_EQ(read.whole, c.readWidth == c.width);
    EXPECT_GE(preview.Width(), std::min(c.boxWidth, c.width));
    EXPECT_GE(preview.Height(), std::min(c.boxHeight, c.height));
    TBitmap loaded;
    if (read.whole)
      LoadPictureFile(path, loaded);
    else
      LoadPictureFile(path, loaded, (c.boxWidth + 1) / 2, (c.boxHeight + 1) / 2);
    EXPECT_EQ(StoredRows(preview), StoredRows(loaded));
  }

  TBitmap turned;
  const PicturePreview upright =
      LoadPicturePreview(TestData("pictures/jpeg/exif-rotated.jpg"), 4, 4, turned);
  TBitmap whole;
  LoadPictureFile(TestData("pictures/jpeg/exif-rotated.jpg"), whole);
  EXPECT_EQ(upright.size.width, whole.Width());
  EXPECT_EQ(upright.size.height, whole.Height());
}

// A HEIC or AVIF is previewed from the thumbnail it carries when that covers the box, its
// size told as the primary picture's, upright; else read whole. Only a large picture
// without such a thumbnail is read on a thread of its own.
TEST_F(PicturePreviewTest, AHeicShowsItsThumbnailWhenItCoversTheBox) {
  const struct {
    const char* file;
    int boxWidth, boxHeight;
    int readWidth, readHeight;
  } cases[] = {
      {"heic/thumbnail.heic", 8, 6, 12, 8},
      {"heic/thumbnail.heic", 12, 8, 12, 8},
      {"heic/thumbnail.heic", 13, 8, 24, 16},
      {"heic/rotated.heic", 4, 4, 24, 16},
      {"avif/alpha.avif", 4, 4, 24, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " for " + std::to_string(c.boxWidth) + " x " +
                 std::to_string(c.boxHeight));
    const std::string path = TestData(std::string("pictures/") + c.file);
    TBitmap preview;
    const PicturePreview read = LoadPicturePreview(path, c.boxWidth, c.boxHeight, preview);
    EXPECT_EQ(read.size.width, 24);
    EXPECT_EQ(read.size.height, 16);
    ASSERT_EQ(preview.Width(), c.readWidth);
    ASSERT_EQ(preview.Height(), c.readHeight);
    EXPECT_EQ(read.whole, c.readWidth == 24);
    TBitmap loaded;
    LoadPictureFile(path, loaded);
    if (read.whole) {
      EXPECT_EQ(StoredRows(preview), StoredRows(loaded));
      continue;
    }
    // The thumbnail is the picture at half its size: near the mean of each 2 x 2 block.
    int worst = 0;
    for (int j = 0; j < preview.Height(); ++j)
      for (int i = 0; i < preview.Width(); ++i)
        for (int k = 0; k < 3; ++k) {
          const int mean = (loaded.ScanLine(2 * j)[8 * i + k] + loaded.ScanLine(2 * j)[8 * i + 4 + k] +
                            loaded.ScanLine(2 * j + 1)[8 * i + k] +
                            loaded.ScanLine(2 * j + 1)[8 * i + 4 + k] + 2) / 4;
          worst = std::max(worst, std::abs(preview.ScanLine(j)[4 * i + k] - mean));
        }
    EXPECT_LE(worst, 8);
  }
  EXPECT_FALSE(PreviewReadingTakesLong(TestData("pictures/heic/thumbnail.heic"), 8, 6));
  // 16384 x 16384 declared, no thumbnail: read (and refused) on a thread of its own.
  EXPECT_TRUE(PreviewReadingTakesLong(TestData("pictures/heic/huge-grid.heic"), 127, 98));
}

TEST_F(PicturePreviewTest, ARefusedFileLeavesTheBitmapAsItWas) {
  TBitmap preview;
  LoadPictureFile(TestData("pictures/png/rgb.png"), preview);
  const std::vector<uint8_t> before = StoredRows(preview);
  for (const char* file : {"png/truncated.png", "png/bad-header.png", "jpeg/truncated.jpg",
                           "jpeg/lying-size.jpg", "gif/truncated.gif", "heic/lying-size.heic",
                           "avif/truncated.avif", "svg/billion-laughs.svg"}) {
    SCOPED_TRACE(file);
    EXPECT_THROW(LoadPicturePreview(TestData(std::string("pictures/") + file), 4, 4, preview),
                 EInvalidGraphic);
    EXPECT_EQ(StoredRows(preview), before);
  }
}

}  // namespace
