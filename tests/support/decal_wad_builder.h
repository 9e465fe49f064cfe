// A one-lump logo WAD built byte by byte from the file layout, for tests of the game's
// rules: header "WAD3", lump count 1, directory offset; the miptex lump (name[16],
// width, height, four mip offsets, the four levels, a 16-bit palette count, the RGB
// triples, padding); the 32-byte directory entry last. The offsets and the palette's
// place are the engine's sums with whole quarters (pix, pix/4, pix/16, pix/64).
// Independent of qlumpy.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/little_endian.h"

struct DecalWadLayout {
  size_t lumpOffset = 12, lumpSize = 0, directory = 0, paletteCountAt = 0;
};

// Everything a logo WAD can say. Empty indices: the mip bytes count 0, 1, ..., 250, 0, ...
// An empty palette: entry e is grey (e, e, e).
struct LogoWadSpec {
  uint32_t width = 64, height = 64;
  std::vector<uint8_t> indices;                   // level 0, width * height, or empty
  std::vector<std::array<uint8_t, 3>> palette;    // the bytes written after the count
  uint16_t paletteCount = 256;                    // as the count says
  uint8_t type = 0x43;
  std::string name = "{NEW";
  std::string nameTail;  // bytes of the name field after the name's zero
};

inline std::string BuildLogoWad(const LogoWadSpec& spec, DecalWadLayout* layout = nullptr) {
  const size_t pix = size_t{spec.width} * spec.height;
  const size_t mips = pix + pix / 4 + pix / 16 + pix / 64;
  std::vector<std::array<uint8_t, 3>> palette = spec.palette;
  if (palette.empty())
    for (int e = 0; e < 256; ++e)
      palette.push_back({static_cast<uint8_t>(e), static_cast<uint8_t>(e), static_cast<uint8_t>(e)});
  size_t lumpSize = 40 + mips + 2 + palette.size() * 3;
  lumpSize += (4 - lumpSize % 4) % 4;
  std::string lump(lumpSize, '\0');
  for (size_t i = 0; i < 15 && i < spec.name.size(); ++i) lump[i] = spec.name[i];
  le::Put32(lump, 16, spec.width);
  le::Put32(lump, 20, spec.height);
  le::Put32(lump, 24, 40);
  le::Put32(lump, 28, static_cast<uint32_t>(40 + pix));
  le::Put32(lump, 32, static_cast<uint32_t>(40 + pix + pix / 4));
  le::Put32(lump, 36, static_cast<uint32_t>(40 + pix + pix / 4 + pix / 16));
  for (size_t i = 0; i < mips; ++i)
    lump[40 + i] = static_cast<char>(i < spec.indices.size() ? spec.indices[i] : i % 251);
  const size_t countAt = 40 + mips;
  le::Put16(lump, countAt, spec.paletteCount);
  for (size_t e = 0; e < palette.size(); ++e)
    for (size_t k = 0; k < 3; ++k) lump[countAt + 2 + 3 * e + k] = static_cast<char>(palette[e][k]);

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
  entry[12] = static_cast<char>(spec.type);
  const std::string field = spec.name + '\0' + spec.nameTail;
  for (size_t i = 0; i < 16 && i < field.size(); ++i) entry[16 + i] = field[i];
  file += entry;
  if (layout) *layout = {12, lumpSize, directory, 12 + countAt};
  return file;
}

// A colour or one-colour logo WAD: entry 255 of the palette is (r255, g255, b255); every
// other entry is grey.
inline std::string BuildDecalWad(uint32_t width, uint32_t height, uint8_t r255 = 0,
                                 uint8_t g255 = 0, uint8_t b255 = 255,
                                 DecalWadLayout* layout = nullptr, const char* name = "{NEW") {
  LogoWadSpec spec;
  spec.width = width;
  spec.height = height;
  spec.name = name;
  for (int e = 0; e < 256; ++e)
    spec.palette.push_back({static_cast<uint8_t>(e), static_cast<uint8_t>(e), static_cast<uint8_t>(e)});
  spec.palette[255] = {r255, g255, b255};
  return BuildLogoWad(spec, layout);
}
