// The WAD3 file's layout, the one place that knows it: qlumpy writes it, the logo file
// check, the rule that keeps our own logo files and the logo reader read it.
//
//   header     "WAD3", int32 lump count, int32 directory offset
//   lumps      each at a multiple of 4
//   directory  32 bytes a lump: int32 offset, int32 size on disk, int32 size, int8 type
//              (0x43 miptex, 0x40 a one-colour logo), int8 compression (0), 2 pad bytes,
//              name[16] in capitals, zero after the name
//
// A miptex lump (a logo of either kind):
//
//   offset  size        field
//   0       16          name, zero-padded (at most 15 characters)
//   16      4, 4        width, height
//   24      4 x 4       offsets of the four mip levels from the lump's start
//   40      w*h         level 0, rows top-down; then level 1 (w/2 x h/2), 2 (w/4), 3 (w/8)
//   ...     2           palette count, 256
//   ...     768         palette, red green blue
//   ...     0..3        zero padding to a multiple of 4
//
// A lump that carries our builder's mark has kBuilderMark after the zero that ends its
// name (when it fits in the 16 bytes): every reader stops at that zero, and Vexilo knows
// a one-colour logo named "LOGO", as the game's own are, as one of its own by it.
// Every field is little-endian (platform/little_endian.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace wad3 {

inline constexpr std::string_view kMagic = "WAD3";
inline constexpr size_t kHeaderBytes = 12;
inline constexpr size_t kLumpCountAt = 4;
inline constexpr size_t kDirectoryOffsetAt = 8;

// A directory entry, and its fields from the entry's start.
inline constexpr size_t kEntryBytes = 32;
inline constexpr size_t kEntryOffsetAt = 0;
inline constexpr size_t kEntryDiskSizeAt = 4;
inline constexpr size_t kEntrySizeAt = 8;
inline constexpr size_t kEntryTypeAt = 12;
inline constexpr size_t kEntryNameAt = 16;
inline constexpr size_t kNameBytes = 16;

// A miptex lump's fields from the lump's start.
inline constexpr size_t kMiptexWidthAt = 16;
inline constexpr size_t kMiptexHeightAt = 20;
inline constexpr size_t kMiptexMipOffsetsAt = 24;
inline constexpr size_t kMiptexHeaderBytes = 40;
inline constexpr int kMipLevels = 4;
inline constexpr size_t kPaletteEntries = 256;

// True when the bytes start as a WAD3 file does.
constexpr bool StartsAsWad3(std::string_view bytes) { return bytes.substr(0, 4) == kMagic; }

}  // namespace wad3

inline constexpr uint8_t kWadTypeMiptex = 0x43;
// The type the game's multiplayer options page gives a one-colour logo; engines that go
// by the type draw it in its one colour.
inline constexpr uint8_t kWadTypeOneColourLogo = 0x40;
inline constexpr const char* kBuilderMark = "VEXILO";
