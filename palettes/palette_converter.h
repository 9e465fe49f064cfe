// TRgbToPaletteConverter: nearest palette entry of a ColorWord, with a small cache.
//
// Distance is the squared Euclidean distance over red, green and blue in integers; the
// lowest index wins a tie. Recent answers are kept in a direct-mapped cache of 1020
// slots (the slot of colour v is v % 1020); a slot holds one colour, a later colour
// of the same slot replaces it.
//
// The palette is referenced, not copied and not owned: it must outlive the converter
// and keep its entries while the converter is used, or the cache answers from old
// entries.
#pragma once

#include <array>
#include <cstdint>

#include "palettes/color_word.h"
#include "palettes/palette_record.h"

class TRgbToPaletteConverter {
 public:
  static constexpr unsigned kCacheSlots = 1020;

  // Keeps the reference and marks every slot empty (index -1, colour 0).
  explicit TRgbToPaletteConverter(const PaletteRecord& palette);

  // Index of the nearest entry: below the entry count, 0 for an empty palette. At most
  // the record's 256 entries are searched, whatever its count says.
  unsigned ColorToIndex(ColorWord color);

  // The palette search without the cache.
  static unsigned NearestIndex(const PaletteRecord& palette, ColorWord color);

 private:
  struct Slot {
    uint32_t color = 0;
    int16_t index = -1;  // -1: empty
  };
  const PaletteRecord& palette_;
  std::array<Slot, kCacheSlots> cache_{};
};
