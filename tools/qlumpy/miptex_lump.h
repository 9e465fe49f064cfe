// The miptex lump: one picture with its four mip levels and its palette, laid out as
// wad3/wad3_layout.h says, each side a multiple of 16 from 16 to 256. A one-colour logo
// is laid out the same way, with the palette the game's multiplayer options page writes
// for one (see BuildOneColourLump).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/qlumpy/indexed_picture.h"
#include "wad3/wad3_layout.h"

inline constexpr int kMiptexMinSide = 16;
inline constexpr int kMiptexMaxSide = 256;
// The sides qlumpy builds a lump of: a multiple of 16 from 16 to 256.
constexpr bool MiptexSideValid(int64_t side) {
  return side >= kMiptexMinSide && side <= kMiptexMaxSide && side % 16 == 0;
}
inline constexpr size_t kMiptexNameSize = wad3::kNameBytes;
inline constexpr int kMipLevels = wad3::kMipLevels;

// A rectangle of the loaded picture; -1 in a field means the whole picture (x, y: 0;
// width, height: up to the picture's edge).
struct LumpRect {
  int x = -1;
  int y = -1;
  int width = -1;
  int height = -1;
};

// Level `level` (1 to 3) of the mip chain from the full-size pixels: every pixel comes
// from its 2^level square block. In a masked decal a pixel is 255 where more than half
// of its block is 255, else the mean colour of the block's other pixels mapped to the
// nearest palette colour among 0 to 254; otherwise the mean of the whole block, mapped
// among 0 to 255. Nearest: squared RGB distance, lowest index on ties.
std::vector<uint8_t> ReduceMipLevel(const std::vector<uint8_t>& full, int width, int height,
                                    int level, const std::array<RgbColor, 256>& palette,
                                    bool masked);

// Cuts rect out of picture and builds the whole lump. Raises Exception for a name that
// is empty or longer than 15 characters, a rectangle outside the picture, or a size that
// is not a multiple of 16 from 16 to 256.
std::vector<uint8_t> BuildMiptexLump(const IndexedPicture& picture, const std::string& name,
                                     const LumpRect& rect, bool masked);

// A one-colour logo as the game's multiplayer options page writes one: level 0 the cut
// picture's indices (each an opacity, 0 see-through to 255 opaque), levels 1 to 3 the
// means of the indices of each block, truncated as the engine's own mipmaps are; palette
// entries 0 to 254 black and entry 255 the picture's entry 255 (the logo's colour). The
// same refusals as BuildMiptexLump.
std::vector<uint8_t> BuildOneColourLump(const IndexedPicture& picture, const std::string& name,
                                        const LumpRect& rect);
