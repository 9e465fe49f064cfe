// The data a large picture needs (picture_limits.h): past 2^24 pixels a decoder refuses
// a picture its file is far too small to hold, and a canvas far larger than its first
// frame however the file is padded; at the limit, and when decoded at a reduced scale,
// the same kind of file is read.
#include <gtest/gtest.h>

#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "picture_formats/picture_files.h"
#include "picture_formats/picture_start.h"
#include "platform/sysutils.h"
#include "tests/support/hostile_pictures.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The file a writer of tests/support/hostile_pictures.h makes, as bytes.
std::vector<uint8_t> Written(const std::function<void(const std::string&)>& write) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("vexilo-picture-data-" + std::to_string(::getpid())))
                               .string();
  write(path);
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(path);
  return bytes;
}

std::vector<uint8_t> FlatJpeg(bool progressive, int side = 4112) {
  return Written([=](const std::string& p) { hostile::WriteFlatJpeg(p, side, side, progressive); });
}

// A flat WebP followed by a chunk of `bytes` that holds no picture.
std::vector<uint8_t> PaddedWebp(int width, int height, size_t bytes) {
  std::string webp = hostile::FlatWebp(width, height) + "XTRA" + std::string(4, '\0') +
                     std::string(bytes, 'x');
  const auto put32 = [&](size_t at, size_t value) {
    for (int i = 0; i < 4; ++i) webp[at + i] = static_cast<char>(value >> (8 * i));
  };
  put32(webp.size() - bytes - 4, bytes);
  put32(4, webp.size() - 8);
  return Bytes(webp);
}

// A PNG with a chunk of `bytes` that holds no picture before its end chunk.
std::vector<uint8_t> PaddedPng(std::vector<uint8_t> png, size_t bytes) {
  std::vector<uint8_t> chunk;
  for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<uint8_t>(bytes >> shift));
  chunk.insert(chunk.end(), {'p', 'A', 'D', 'd'});
  chunk.resize(chunk.size() + bytes, 'x');
  const uLong crc = crc32(0, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4));
  for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<uint8_t>(crc >> shift));
  png.insert(png.end() - 12, chunk.begin(), chunk.end());
  return png;
}

// A GIF screen around a 1 x 1 frame, padded with a comment of `bytes` so that its size
// alone would let it through.
std::vector<uint8_t> PaddedGif(int width, int height, size_t bytes) {
  std::string gif = hostile::GifOnScreen(width, height);
  std::string comment = "\x21\xfe";
  for (size_t left = bytes; left > 0;) {
    const size_t block = std::min<size_t>(left, 255);
    comment += static_cast<char>(block);
    comment += std::string(block, 'x');
    left -= block;
  }
  comment += '\0';
  gif.insert(6 + 7 + 6, comment);  // after the screen and its colour table
  return Bytes(gif);
}

// Padding of every kind a format allows adds nothing to the picture's data.
TEST(PictureData, OnlyThePicturesOwnChunksCount) {
  const std::vector<uint8_t> png =
      Written([](const std::string& p) { hostile::WritePngOfZeros(p, 64, 64); });
  const size_t idat = (size_t{png[33]} << 24 | size_t{png[34]} << 16 | size_t{png[35]} << 8 |
                       png[36]);  // the one IDAT chunk after the header chunk
  const struct {
    const char* what;
    PictureFileKind kind;
    std::vector<uint8_t> bytes;
    size_t data;
  } cases[] = {
      {"PNG", PictureFileKind::Png, png, idat},
      {"padded PNG", PictureFileKind::Png, PaddedPng(png, 5000), idat},
      {"WebP", PictureFileKind::Webp, Bytes(hostile::FlatWebp(64, 64)), 17},
      {"padded WebP", PictureFileKind::Webp, PaddedWebp(64, 64, 5000), 17},
      {"animated WebP: its frame", PictureFileKind::Webp,
       Bytes(hostile::AnimatedWebpOnCanvas(64, 64)), 42},
      {"GIF: its frame's codes", PictureFileKind::Gif, Bytes(hostile::GifOnScreen(64, 64)), 2},
      {"GIF padded with a comment", PictureFileKind::Gif, PaddedGif(64, 64, 5000), 2},
      {"JPEG: the whole file", PictureFileKind::Jpeg, FlatJpeg(false, 64),
       FlatJpeg(false, 64).size()},
  };
  for (const auto& c : cases) EXPECT_EQ(PictureDataBytes(c.kind, c.bytes), c.data) << c.what;
}

TEST(PictureData, ALargePictureNeedsTheDataToHoldIt) {
  const struct {
    const char* what;
    PictureFileKind kind;
    std::vector<uint8_t> bytes;
    int hint;
    std::string refusal;  // empty: read, at the size given
    int width, height;
    uint32_t last;  // its bottom right pixel, B, G, R, A from the lowest byte
  } cases[] = {
      {"flat WebP at the limit", PictureFileKind::Webp, Bytes(hostile::FlatWebp(4096, 4096)), 0,
       "", 4096, 4096, 0xFF808080},
      {"flat WebP past it", PictureFileKind::Webp, Bytes(hostile::FlatWebp(4097, 4096)), 0,
       "WebP image is not valid: it declares 4097 x 4096 pixels but holds only 17 bytes (a "
       "picture of more than 16777216 pixels needs a byte for every 16)", 0, 0, 0},
      {"flat WebP padded with a chunk of its own", PictureFileKind::Webp,
       PaddedWebp(4097, 4096, size_t{4097} * 4096 / 16), 0,
       "WebP image is not valid: it declares 4097 x 4096 pixels but holds only 17 bytes", 0, 0,
       0},
      {"animation canvas", PictureFileKind::Webp,
       Bytes(hostile::AnimatedWebpOnCanvas(4097, 4096)), 0,
       "WebP image is not valid: its 4097 x 4096 canvas is far larger than the 1 x 1 frame it "
       "holds", 0, 0, 0},
      {"GIF screen at the limit", PictureFileKind::Gif, Bytes(hostile::GifOnScreen(4096, 4096)),
       0, "", 4096, 4096, 0x00FFFFFF},
      {"GIF screen past it", PictureFileKind::Gif, Bytes(hostile::GifOnScreen(4097, 4096)), 0,
       "GIF image is not valid: its 4097 x 4096 canvas is far larger than the 1 x 1 frame",
       0, 0, 0},
      {"GIF screen padded to the data it needs", PictureFileKind::Gif,
       PaddedGif(4097, 4096, size_t{4097} * 4096 / 16), 0,
       "GIF image is not valid: its 4097 x 4096 canvas is far larger than the 1 x 1 frame",
       0, 0, 0},
      {"PNG of zeros", PictureFileKind::Png,
       Written([](const std::string& p) { hostile::WritePngOfZeros(p, 4097, 4096); }), 0,
       "PNG image is not valid: it declares 4097 x 4096 pixels but holds only", 0, 0, 0},
      {"PNG of zeros padded with a chunk of its own", PictureFileKind::Png,
       PaddedPng(Written([](const std::string& p) { hostile::WritePngOfZeros(p, 4097, 4096); }),
                 size_t{4097} * 4096 / 16),
       0, "PNG image is not valid: it declares 4097 x 4096 pixels but holds only", 0, 0, 0},
      {"JPEG held whole", PictureFileKind::Jpeg, FlatJpeg(false), 0,
       "JPEG image is not valid: it declares 4112 x 4112 pixels but holds only", 0, 0, 0},
      {"JPEG read at an eighth", PictureFileKind::Jpeg, FlatJpeg(false), 96, "", 514, 514, 0xFF8C8C8C},
      {"small progressive JPEG", PictureFileKind::Jpeg, FlatJpeg(true, 64), 0, "", 64, 64, 0xFF8C8C8C},
      // The library holds every coefficient of a progressive file, whatever the scale.
      {"progressive JPEG at an eighth", PictureFileKind::Jpeg, FlatJpeg(true), 96,
       "JPEG image is not valid: it declares 4112 x 4112 pixels but holds only", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TBitmap bitmap;
    try {
      DecodePicture(c.kind, c.bytes, bitmap, c.hint, c.hint);
      EXPECT_TRUE(c.refusal.empty()) << "read";
      EXPECT_EQ(bitmap.Width(), c.width);
      EXPECT_EQ(bitmap.Height(), c.height);
      const uint8_t* last = bitmap.ScanLine(c.height - 1) + 4 * (c.width - 1);
      EXPECT_EQ(uint32_t{last[0]} | uint32_t{last[1]} << 8 | uint32_t{last[2]} << 16 |
                    uint32_t{last[3]} << 24,
                c.last);
    } catch (const EInvalidGraphic& refusal) {
      EXPECT_FALSE(c.refusal.empty()) << refusal.Message();
      EXPECT_EQ(refusal.Message().rfind(c.refusal, 0), 0u) << refusal.Message();
    }
  }
}

}  // namespace
