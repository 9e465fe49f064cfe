// ColorWord: the raster image's 32-bit colour value.
//
//   bits 16-23 red, bits 8-15 green, bits 0-7 blue, bits 24-31 zero
//
// It is the colour of TDibGraphic's GetPixel/SetPixel and of the colour reduction. The
// platform's TColor keeps red in the low byte instead; the two are distinct types and
// are never converted into each other implicitly.
#pragma once

#include <cstdint>

#include "platform/gdi.h"

enum class ColorWord : uint32_t {};

constexpr ColorWord MakeColorWord(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<ColorWord>((static_cast<uint32_t>(red) << 16) |
                                (static_cast<uint32_t>(green) << 8) | blue);
}
constexpr uint32_t ColorWordValue(ColorWord c) { return static_cast<uint32_t>(c); }
constexpr uint8_t RedOf(ColorWord c) { return (ColorWordValue(c) >> 16) & 0xFF; }
constexpr uint8_t GreenOf(ColorWord c) { return (ColorWordValue(c) >> 8) & 0xFF; }
constexpr uint8_t BlueOf(ColorWord c) { return ColorWordValue(c) & 0xFF; }

// The colour of a logical palette entry (its flags are ignored).
constexpr ColorWord ColorWordOf(const PALETTEENTRY& entry) {
  return MakeColorWord(entry.peRed, entry.peGreen, entry.peBlue);
}
