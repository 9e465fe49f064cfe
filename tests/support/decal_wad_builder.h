// A one-lump logo WAD built byte by byte from the file layout, for tests of the game's
// rules: header "WAD3", lump count 1, directory offset; the miptex lump (name[16],
// width, height, four mip offsets, the four levels, a 16-bit palette count, the RGB
// triples, two pad bytes); the 32-byte directory entry last. Independent of qlumpy.
#pragma once

#include <cstdint>
#include <string>

#include "tests/support/little_endian.h"

struct DecalWadLayout {
  size_t lumpOffset = 12, lumpSize = 0, directory = 0, paletteCountAt = 0;
};

// The entry 255 of the palette is (r255, g255, b255); every other entry is grey.
inline std::string BuildDecalWad(uint32_t width, uint32_t height, uint8_t r255 = 0,
                                 uint8_t g255 = 0, uint8_t b255 = 255,
                                 DecalWadLayout* layout = nullptr, const char* name = "{NEW") {
  const size_t area = size_t{width} * height;
  const size_t mips = area + area / 4 + area / 16 + area / 64;
  const size_t lumpSize = 40 + mips + 2 + 768 + 2;
  std::string lump(lumpSize, '\0');
  for (size_t i = 0; i < 15 && name[i] != '\0'; ++i) lump[i] = name[i];
  le::Put32(lump, 16, width);
  le::Put32(lump, 20, height);
  le::Put32(lump, 24, 40);
  le::Put32(lump, 28, static_cast<uint32_t>(40 + area));
  le::Put32(lump, 32, static_cast<uint32_t>(40 + area * 5 / 4));
  le::Put32(lump, 36, static_cast<uint32_t>(40 + area * 21 / 16));
  for (size_t i = 0; i < mips; ++i) lump[40 + i] = static_cast<char>(i % 251);
  const size_t countAt = 40 + mips;
  lump[countAt] = 0;
  lump[countAt + 1] = 1;  // 256
  for (int e = 0; e < 256; ++e) {
    const size_t at = countAt + 2 + 3 * e;
    lump[at] = lump[at + 1] = lump[at + 2] = static_cast<char>(e);
  }
  lump[countAt + 2 + 765] = static_cast<char>(r255);
  lump[countAt + 2 + 766] = static_cast<char>(g255);
  lump[countAt + 2 + 767] = static_cast<char>(b255);

  std::string file(12, '\0');
  file.replace(0, 4, "WAD3");
  le::Put32(file, 4, 1);
  file += lump;
  const size_t directory = file.size();
  le::Put32(file, 8, static_cast<uint32_t>(directory));
  std::string entry(32, '\0');
  le::Put32(entry, 0, 12);
  le::Put32(entry, 4, static_cast<uint32_t>(lumpSize));
  le::Put32(entry, 8, static_cast<uint32_t>(lumpSize));
  entry[12] = 0x43;
  for (size_t i = 0; i < 15 && name[i] != '\0'; ++i) entry[16 + i] = name[i];
  file += entry;
  if (layout) *layout = {12, lumpSize, directory, 12 + countAt};
  return file;
}
