// The logical palette record of the image modules: the platform's LOGPALETTE layout.
//
//   palVersion     16-bit, 0x300 once a palette is set
//   palNumEntries  16-bit, 0 to 256
//   palPalEntry    256 entries of four bytes: red, green, blue, flags (always 0 here)
//
// Entries at and beyond the count are zero in every record the image modules build.
// A value-initialised record (`PaletteRecord palette{};`) is all zero: count 0.
#pragma once

#include <cstdint>

#include "platform/gdi.h"

using PaletteRecord = LOGPALETTE;

inline constexpr uint16_t kPaletteVersion = 0x300;
inline constexpr int kMaxPaletteEntries = 256;

// The number of entries a reader may rely on: the count, never more than the room.
inline int PaletteEntryCount(const PaletteRecord& palette) {
  return palette.palNumEntries < kMaxPaletteEntries ? palette.palNumEntries
                                                   : kMaxPaletteEntries;
}
