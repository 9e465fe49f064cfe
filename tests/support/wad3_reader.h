// A WAD3 reader for the tests, written from the file layout and independent of qlumpy's
// own code:
//   header     "WAD3", int32 lump count, int32 directory offset
//   directory  32 bytes a lump: int32 offset, disk size, size; int8 type, compression;
//              2 pad bytes; name[16]
//   miptex     name[16], uint32 width, height, 4 offsets from the lump's start, the four
//              mip levels, uint16 palette count, count x RGB, padding
// Every read is bounds-checked; a malformed file gives a readable error.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/little_endian.h"

struct WadMiptex {
  std::string name;
  uint32_t width = 0, height = 0;
  std::array<uint32_t, 4> offsets{};
  std::array<std::vector<uint8_t>, 4> mips;
  uint16_t paletteCount = 0;
  std::vector<std::array<uint8_t, 3>> palette;
  size_t lumpBytesUsed = 0;  // end of the palette, from the lump's start
};

struct WadEntry {
  int32_t offset = 0, diskSize = 0, size = 0;
  uint8_t type = 0, compression = 0;
  uint16_t pad = 0;
  std::string name;
  WadMiptex miptex;
};

struct WadFile {
  int32_t count = 0, directoryOffset = 0;
  std::vector<WadEntry> entries;
};

namespace wad3_reader_detail {

inline void Need(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error("bad WAD: " + what);
}

inline uint32_t U32(const std::string& d, size_t at) {
  Need(at + 4 <= d.size(), "read past the end at " + std::to_string(at));
  return le::Read32(d, at);
}

inline std::string Name16(const std::string& d, size_t at) {
  Need(at + 16 <= d.size(), "name past the end");
  std::string name = d.substr(at, 16);
  Need(name.find('\0') != std::string::npos, "name without a terminating zero");
  return name.substr(0, name.find('\0'));
}

}  // namespace wad3_reader_detail

inline WadMiptex ReadMiptex(const std::string& d, size_t start, size_t size) {
  using namespace wad3_reader_detail;
  Need(start + size <= d.size() && size >= 40, "lump outside the file");
  const std::string lump = d.substr(start, size);
  WadMiptex m;
  m.name = Name16(lump, 0);
  m.width = U32(lump, 16);
  m.height = U32(lump, 20);
  Need(m.width > 0 && m.height > 0 && m.width <= 4096 && m.height <= 4096, "miptex size");
  for (int level = 0; level < 4; ++level) {
    m.offsets[level] = U32(lump, 24 + 4 * static_cast<size_t>(level));
    const size_t bytes = static_cast<size_t>(m.width >> level) * (m.height >> level);
    Need(m.offsets[level] + bytes <= lump.size(), "mip level outside the lump");
    m.mips[level].assign(lump.begin() + m.offsets[level], lump.begin() + m.offsets[level] + bytes);
  }
  const size_t after = m.offsets[3] + m.mips[3].size();
  Need(after + 2 <= lump.size(), "palette count outside the lump");
  m.paletteCount = le::Read16(lump, after);
  Need(after + 2 + 3u * m.paletteCount <= lump.size(), "palette outside the lump");
  for (size_t i = 0; i < m.paletteCount; ++i) {
    const size_t at = after + 2 + 3 * i;
    m.palette.push_back({static_cast<uint8_t>(lump[at]), static_cast<uint8_t>(lump[at + 1]),
                         static_cast<uint8_t>(lump[at + 2])});
  }
  m.lumpBytesUsed = after + 2 + 3u * m.paletteCount;
  return m;
}

inline WadFile ReadWad3(const std::string& d) {
  using namespace wad3_reader_detail;
  Need(d.size() >= 12 && d.compare(0, 4, "WAD3") == 0, "no WAD3 header");
  WadFile wad;
  wad.count = static_cast<int32_t>(U32(d, 4));
  wad.directoryOffset = static_cast<int32_t>(U32(d, 8));
  Need(wad.count >= 0 && wad.count <= 4096, "lump count");
  Need(wad.directoryOffset >= 12 &&
           static_cast<size_t>(wad.directoryOffset) + 32u * static_cast<size_t>(wad.count) <= d.size(),
       "directory outside the file");
  for (int i = 0; i < wad.count; ++i) {
    const size_t at = static_cast<size_t>(wad.directoryOffset) + 32u * static_cast<size_t>(i);
    WadEntry e;
    e.offset = static_cast<int32_t>(U32(d, at));
    e.diskSize = static_cast<int32_t>(U32(d, at + 4));
    e.size = static_cast<int32_t>(U32(d, at + 8));
    e.type = static_cast<uint8_t>(d[at + 12]);
    e.compression = static_cast<uint8_t>(d[at + 13]);
    e.pad = static_cast<uint16_t>(static_cast<uint8_t>(d[at + 14]) | static_cast<uint8_t>(d[at + 15]) << 8);
    e.name = Name16(d, at + 16);
    Need(e.offset >= 12 && e.diskSize >= 0, "entry " + e.name);
    // 0x43 miptex; 0x40 a one-colour logo as the game writes one, laid out the same way.
    if (e.type == 0x43 || e.type == 0x40)
      e.miptex = ReadMiptex(d, static_cast<size_t>(e.offset), static_cast<size_t>(e.diskSize));
    wad.entries.push_back(std::move(e));
  }
  return wad;
}
