/*
 * Finds the palette entry nearest to a colour by a linear search and remembers answers per
 * converter. ColorToIndex looks in the cache first and calls NearestIndex only on a miss,
 * overwriting the slot.
 */
#include "palettes/palette_converter.h"

#include <climits>

TRgbToPaletteConverter::TRgbToPaletteConverter(const PaletteRecord& palette)
    : palette_(palette) {}

unsigned TRgbToPaletteConverter::NearestIndex(const PaletteRecord& palette, ColorWord color) {
  const int red = RedOf(color), green = GreenOf(color), blue = BlueOf(color);
  const int count = PaletteEntryCount(palette);
  int best = INT_MAX;
  unsigned result = 0;
  for (int i = 0; i < count; ++i) {
    const PALETTEENTRY& e = palette.palPalEntry[i];
    const int dr = red - e.peRed, dg = green - e.peGreen, db = blue - e.peBlue;
    // The largest distance is 3 * 255 * 255 = 195075, so int cannot overflow and the first entry
    // always beats INT_MAX.
    const int d = dr * dr + dg * dg + db * db;
    if (d < best) {  // strict: an equally near later entry never wins
      best = d;
      result = static_cast<unsigned>(i);
      if (d == 0) break;
    }
  }
  return result;
}

unsigned TRgbToPaletteConverter::ColorToIndex(ColorWord color) {
  const uint32_t v = ColorWordValue(color);
  Slot& slot = cache_[v % kCacheSlots];
  // Both tests are needed. Blue 0x0000FF and white 0xFFFFFF share slot 255, and an empty slot's
  // colour 0 would otherwise pass for black.
  if (slot.index >= 0 && slot.color == v) return static_cast<unsigned>(slot.index);
  const unsigned result = NearestIndex(palette_, color);
  slot.color = v;
  slot.index = static_cast<int16_t>(result);
  return result;
}
