// qlumpy's WAD3 writer: a header, the lumps, and the directory as the file's last bytes,
// laid out as wad3/wad3_layout.h says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "wad3/wad3_layout.h"

// The most lumps a WAD of ours holds. A logo WAD holds one, a texture WAD a few hundred;
// at the largest miptex lump (256 x 256, about 86 KiB) this many stay far below the 2 GiB
// that the header's and directory's 32-bit offsets can reach.
inline constexpr size_t kMaxWadLumps = 4096;

struct WadLump {
  std::string name;           // at most 15 characters; written in capitals
  std::vector<uint8_t> data;  // the lump as it is stored
  uint8_t type = kWadTypeMiptex;
  bool marked = false;  // kBuilderMark after the name
};

// The bytes of a whole WAD3 file holding lumps in their order. Raises Exception for more
// than kMaxWadLumps lumps or a file whose offsets would not fit 31 bits.
std::vector<uint8_t> BuildWad3(const std::vector<WadLump>& lumps);

