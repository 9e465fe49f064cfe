// Pixels as device-independent rows store them, shared by everything that touches rows
// directly (the GDI, the raster image, the dithering pass, the resampler's rows and the
// BMP decoders), so that the packing and the defaults have one home:
// - the indices of 1-, 4- and 8-bit rows: the leftmost pixel of a byte is in its highest
//   bits (bit 7 for 1 bit, the high nibble for 4 bits);
// - the red, green and blue masks of 16- and 32-bit pixels when a picture names none;
// - a cache of nearest colour-table entries for writers of indexed rows.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/gdi.h"

// ---- Indices in 1-, 4- and 8-bit rows ---------------------------------------------------

inline uint8_t ReadBitIndex(const uint8_t* row, int64_t x) {
  return (row[x >> 3] >> (7 - (x & 7))) & 1;
}
inline void WriteBitIndex(uint8_t* row, int64_t x, bool set) {
  const auto bit = static_cast<uint8_t>(0x80 >> (x & 7));
  if (set)
    row[x >> 3] |= bit;
  else
    row[x >> 3] &= static_cast<uint8_t>(~bit);
}

// The k-th nibble of a byte that holds two 4-bit pixels: the high one first.
inline uint8_t NibbleOf(uint8_t byte, int64_t k) {
  return (k & 1) ? (byte & 0x0F) : (byte >> 4);
}
inline uint8_t ReadNibbleIndex(const uint8_t* row, int64_t x) { return NibbleOf(row[x >> 1], x); }
// Stores the low nibble of index.
inline void WriteNibbleIndex(uint8_t* row, int64_t x, uint8_t index) {
  uint8_t& byte = row[x >> 1];
  const auto nibble = static_cast<uint8_t>(index & 0x0F);
  byte = (x & 1) ? static_cast<uint8_t>((byte & 0xF0) | nibble)
                 : static_cast<uint8_t>((byte & 0x0F) | (nibble << 4));
}

// The index at x of a row of bitCount 1, 4 or 8 (any other count reads bytes).
inline uint8_t ReadPackedIndex(const uint8_t* row, int bitCount, int64_t x) {
  if (bitCount == 1) return ReadBitIndex(row, x);
  if (bitCount == 4) return ReadNibbleIndex(row, x);
  return row[x];
}
// Stores index at x: its lowest bit in a 1-bit row, its low nibble in a 4-bit row.
inline void WritePackedIndex(uint8_t* row, int bitCount, int64_t x, uint8_t index) {
  if (bitCount == 1)
    WriteBitIndex(row, x, (index & 1) != 0);
  else if (bitCount == 4)
    WriteNibbleIndex(row, x, index);
  else
    row[x] = index;
}

// ---- Bit-field masks ----------------------------------------------------------------------

// Red, green, blue masks of a 16-bit (5-5-5) and a 32-bit (8-8-8, blue lowest) pixel
// when a picture names none.
inline constexpr std::array<uint32_t, 3> kDefaultMasks16 = {0x7C00, 0x03E0, 0x001F};
inline constexpr std::array<uint32_t, 3> kDefaultMasks32 = {0x00FF0000, 0x0000FF00, 0x000000FF};

// Effective red, green, blue masks of a 16- or 32-bit picture: the stored ones, or the
// defaults when none are set (stored null or all zero).
inline void EffectiveMasks(int bitCount, const uint32_t* stored, uint32_t out[3]) {
  const bool named = stored != nullptr && (stored[0] | stored[1] | stored[2]) != 0;
  const std::array<uint32_t, 3>& defaults = bitCount == 16 ? kDefaultMasks16 : kDefaultMasks32;
  for (int c = 0; c < 3; ++c) out[c] = named ? stored[c] : defaults[c];
}

// ---- Nearest colour-table entries ---------------------------------------------------------

// Maps colours to the nearest entry of a colour table (NearestColorIndex), remembering
// recent answers in a direct-mapped cache. The table is referenced, not copied.
class NearestEntryCache {
 public:
  NearestEntryCache(const RGBQUAD* table, int count);
  uint8_t Map(uint32_t rgb);  // rgb = 0x00RRGGBB

 private:
  const RGBQUAD* table_;
  int count_;
  std::vector<uint32_t> keys_;
  std::vector<uint8_t> values_;
};
