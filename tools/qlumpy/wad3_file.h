// The WAD3 file: a header, the lumps, and the directory as the file's last bytes.
//
//   header     "WAD3", int32 lump count, int32 directory offset
//   lumps      each at a multiple of 4
//   directory  32 bytes a lump: int32 offset, int32 size on disk, int32 size, int8 type
//              (0x43 miptex, 0x40 a one-colour logo), int8 compression (0), 2 pad bytes,
//              name[16] in capitals, zero after the name
//
// A lump that carries our builder's mark has kBuilderMark after the zero that ends its
// name (when it fits in the 16 bytes): every reader stops at that zero, and Vexilo knows
// a one-colour logo named "LOGO", as the game's own are, as one of its own by it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr uint8_t kWadTypeMiptex = 0x43;
// The type the game's multiplayer options page gives a one-colour logo; engines that go
// by the type draw it in its one colour.
inline constexpr uint8_t kWadTypeOneColourLogo = 0x40;
inline constexpr const char* kBuilderMark = "VEXILO";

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

