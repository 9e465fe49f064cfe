// qlumpy's WAD3 writer: a header, the lumps, and the directory as the file's last bytes,
// laid out as wad3/wad3_layout.h says.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wad3/wad3_layout.h"

struct WadLump {
  std::string name;           // at most 15 characters; written in capitals
  std::vector<uint8_t> data;  // the lump as it is stored
  uint8_t type = kWadTypeMiptex;
  bool marked = false;  // kBuilderMark after the name
};

// The bytes of a whole WAD3 file holding lumps in their order.
std::vector<uint8_t> BuildWad3(const std::vector<WadLump>& lumps);

