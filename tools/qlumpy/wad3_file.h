// The WAD3 file: a header, the lumps, and the directory as the file's last bytes.
//
//   header     "WAD3", int32 lump count, int32 directory offset
//   lumps      each at a multiple of 4
//   directory  32 bytes a lump: int32 offset, int32 size on disk, int32 size, int8 type
//              (0x43, miptex), int8 compression (0), 2 pad bytes, name[16] in capitals
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr uint8_t kWadTypeMiptex = 0x43;

struct WadLump {
  std::string name;           // at most 15 characters; written in capitals
  std::vector<uint8_t> data;  // the lump as it is stored
};

// The bytes of a whole WAD3 file holding lumps in their order.
std::vector<uint8_t> BuildWad3(const std::vector<WadLump>& lumps);

