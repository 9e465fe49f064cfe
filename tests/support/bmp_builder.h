// Small BMP files built byte by byte from the file layout, for every test that needs a
// picture on disk or in a stream:
//   BmpBuilder  every field of the headers can be set, including the ones a writer would
//               never get wrong (the readers' tests);
//   Bmp24/Bmp1  an uncompressed 24-bit picture from a colour function, a 1-bit
//               checkerboard;
//   MakeBmp8    an uncompressed 8-bit picture with a 256-entry colour table.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/little_endian.h"

struct BmpBuilder {
  int headerSize = 40;  // 12: core header; 16..64: Windows/OS/2 2.x
  int32_t width = 4, height = 2;
  uint16_t planes = 1, bitCount = 8;
  uint32_t compression = 0;
  int32_t xPelsPerMeter = 2835, yPelsPerMeter = 2835;
  uint32_t coloursUsed = 0;
  std::vector<std::array<uint8_t, 3>> palette;  // (red, green, blue)
  std::vector<uint8_t> pixels;                  // the pixel data as stored
  bool arrayHeader = false;                     // an OS/2 bitmap-array header in front

  std::vector<uint8_t> Build() const {
    using le::Append16, le::Append32;
    std::vector<uint8_t> info;
    Append32(info, static_cast<uint32_t>(headerSize));
    if (headerSize == 12) {
      Append16(info, static_cast<uint16_t>(width));
      Append16(info, static_cast<uint16_t>(height));
      Append16(info, planes);
      Append16(info, bitCount);
    } else {
      Append32(info, static_cast<uint32_t>(width));
      Append32(info, static_cast<uint32_t>(height));
      Append16(info, planes);
      Append16(info, bitCount);
      Append32(info, compression);
      Append32(info, static_cast<uint32_t>(pixels.size()));
      Append32(info, static_cast<uint32_t>(xPelsPerMeter));
      Append32(info, static_cast<uint32_t>(yPelsPerMeter));
      Append32(info, coloursUsed);
      Append32(info, 0);
      info.resize(static_cast<size_t>(headerSize), 0);
    }
    for (const auto& c : palette) {
      info.push_back(c[2]);
      info.push_back(c[1]);
      info.push_back(c[0]);
      if (headerSize != 12) info.push_back(0);
    }
    const uint32_t lead = arrayHeader ? 14 : 0;
    const uint32_t offset = lead + 14 + static_cast<uint32_t>(info.size());
    std::vector<uint8_t> out;
    if (arrayHeader) {
      out.push_back('B');
      out.push_back('A');
      Append32(out, 14);  // size of this entry
      Append32(out, 0);   // no next entry
      Append16(out, 0);
      Append16(out, 0);
    }
    out.push_back('B');
    out.push_back('M');
    Append32(out, offset + static_cast<uint32_t>(pixels.size()));
    Append16(out, 0);
    Append16(out, 0);
    Append32(out, offset);
    out.insert(out.end(), info.begin(), info.end());
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
  }
};

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

// A 24-bit BMP of width x height, pixel (x, y from the top) coloured by colour; rows
// stored bottom-up.
inline std::vector<uint8_t> Bmp24(int width, int height, const std::function<Rgb(int, int)>& colour) {
  const size_t row = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
  BmpBuilder bmp;
  bmp.width = width;
  bmp.height = height;
  bmp.bitCount = 24;
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const Rgb c = colour(x, y);
      bmp.pixels.insert(bmp.pixels.end(), {c.b, c.g, c.r});
    }
    bmp.pixels.resize(bmp.pixels.size() + row - static_cast<size_t>(width) * 3, 0);
  }
  return bmp.Build();
}

// A 1-bit BMP (black and white palette), a checkerboard of 1-pixel squares.
inline std::vector<uint8_t> Bmp1(int width, int height) {
  const size_t row = (static_cast<size_t>(width) + 31) / 32 * 4;
  BmpBuilder bmp;
  bmp.width = width;
  bmp.height = height;
  bmp.bitCount = 1;
  bmp.coloursUsed = 2;
  bmp.palette = {{0, 0, 0}, {255, 255, 255}};
  for (int y = height - 1; y >= 0; --y) {
    std::vector<uint8_t> bits(row, 0);
    for (int x = 0; x < width; ++x) {
      if ((x + y) % 2) bits[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    bmp.pixels.insert(bmp.pixels.end(), bits.begin(), bits.end());
  }
  return bmp.Build();
}

using TestRgb = std::array<uint8_t, 3>;  // red, green, blue

struct TestPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;     // indices, rows top-down
  std::vector<TestRgb> palette;    // 256 entries
};

// An uncompressed 8-bit BMP with a 40-byte header and 256 colour-table entries; rows
// bottom-up unless topDown. Returned as a string, the way the tool tests write files.
inline std::string MakeBmp8(const TestPicture& picture, bool topDown = false) {
  const size_t rowBytes = (static_cast<size_t>(picture.width) + 3) & ~size_t{3};
  const size_t pixelOffset = 14 + 40 + 256 * 4;
  std::string out(pixelOffset + rowBytes * static_cast<size_t>(picture.height), '\0');
  out[0] = 'B';
  out[1] = 'M';
  le::Put32(out, 2, static_cast<uint32_t>(out.size()));
  le::Put32(out, 10, static_cast<uint32_t>(pixelOffset));
  le::Put32(out, 14, 40);
  le::Put32(out, 18, static_cast<uint32_t>(picture.width));
  le::Put32(out, 22, static_cast<uint32_t>(topDown ? -picture.height : picture.height));
  le::Put16(out, 26, 1);
  le::Put16(out, 28, 8);
  le::Put32(out, 46, 256);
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
