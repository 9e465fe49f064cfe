// Small BMP files for the tool tests, built byte by byte from the file layout.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using TestRgb = std::array<uint8_t, 3>;  // red, green, blue

struct TestPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;     // indices, rows top-down
  std::vector<TestRgb> palette;    // 256 entries
};

inline void PutLe(std::string& out, size_t at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// An uncompressed 8-bit BMP with a 40-byte header and 256 colour-table entries; rows
// bottom-up unless topDown.
inline std::string MakeBmp8(const TestPicture& picture, bool topDown = false) {
  const size_t rowBytes = (static_cast<size_t>(picture.width) + 3) & ~size_t{3};
  const size_t pixelOffset = 14 + 40 + 256 * 4;
  std::string out(pixelOffset + rowBytes * static_cast<size_t>(picture.height), '\0');
  out[0] = 'B';
  out[1] = 'M';
  PutLe(out, 2, static_cast<uint32_t>(out.size()), 4);
  PutLe(out, 10, static_cast<uint32_t>(pixelOffset), 4);
  PutLe(out, 14, 40, 4);
  PutLe(out, 18, static_cast<uint32_t>(picture.width), 4);
  PutLe(out, 22, static_cast<uint32_t>(topDown ? -picture.height : picture.height), 4);
  PutLe(out, 26, 1, 2);
  PutLe(out, 28, 8, 2);
  PutLe(out, 46, 256, 4);
  for (size_t i = 0; i < 256; ++i) {
    out[54 + 4 * i] = static_cast<char>(picture.palette[i][2]);
    out[54 + 4 * i + 1] = static_cast<char>(picture.palette[i][1]);
    out[54 + 4 * i + 2] = static_cast<char>(picture.palette[i][0]);
  }
  for (int y = 0; y < picture.height; ++y) {
    const int fileRow = topDown ? y : picture.height - 1 - y;
    for (int x = 0; x < picture.width; ++x)
      out[pixelOffset + static_cast<size_t>(fileRow) * rowBytes + static_cast<size_t>(x)] =
          static_cast<char>(picture.pixels[static_cast<size_t>(y * picture.width + x)]);
  }
  return out;
}

// A deterministic picture: a palette with no pure blue unless asked, and pixels from a
// small linear congruential sequence.
inline TestPicture MakeTestPicture(int width, int height, uint32_t seed = 1) {
  TestPicture picture;
  picture.width = width;
  picture.height = height;
  for (int i = 0; i < 256; ++i)
    picture.palette.push_back({static_cast<uint8_t>(i * 37 + 5), static_cast<uint8_t>(i * 11 + 3),
                               static_cast<uint8_t>(i * 7 + 1)});
  uint32_t state = seed;
  for (int i = 0; i < width * height; ++i) {
    state = state * 1664525u + 1013904223u;
    picture.pixels.push_back(static_cast<uint8_t>(state >> 24));
  }
  return picture;
}
