// An 8-bit picture with its 256-colour palette, as qlumpy cuts lumps from it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct RgbColor {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  friend bool operator==(const RgbColor&, const RgbColor&) = default;
};

inline constexpr RgbColor kPureBlue{0, 0, 255};

// The masked-decal key: in a picture whose name begins with '{', index 255 is see-through.
inline constexpr uint8_t kMaskIndex = 255;

struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;        // width * height indices, rows top-down
  std::array<RgbColor, 256> palette;  // entries the file does not hold are black

  uint8_t At(int x, int y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

// Reads an uncompressed 8-bit BMP file (DOS or host path), with any header from the
// 12-byte core header to the longest later ones. Raises Exception with a message naming
// the broken rule for anything else: other depths, compression, a truncated or
// inconsistent file. Every field is checked before it is used. A colour table longer
// than 256 entries is read up to 256; entries the file does not hold are black.
IndexedPicture LoadIndexedBmp(const std::string& fileName);

// Decodes the bytes of a BMP file (see LoadIndexedBmp).
IndexedPicture DecodeIndexedBmp(const uint8_t* data, size_t size);

// The masked-decal palette rule: every pure blue entry becomes index 255 (the colour at
// 255 moves into the first blue slot, with its pixels), and entry 255 becomes pure blue.
// A palette without pure blue is a one-colour decal (entry 255 its colour, each index an
// opacity) and is kept as given. Returns true for a colour decal, whose index 255 is
// see-through.
bool ApplyDecalMask(IndexedPicture& picture);
