// The wall the logo is sprayed on, and how the two meet: the logo is blended over the wall
// by its opacity and lit with it.
//
// The block wall is our own: blocks of 64 x 32 world units in courses offset by half a
// block, dark mortar joints, every block and every world unit a little lighter or darker,
// all from a fixed hash of the position, so that it never changes between draws.
#pragma once

#include <cstdint>

#include "ingame/look_settings.h"

inline constexpr int kBlockWidth = 64, kBlockHeight = 32;

// The wall's colour over the world unit square [unitX, unitX + 1) x [unitY, unitY + 1)
// (x to the right, y down from the scene's top), before light: the pattern changes only
// from one unit to the next.
LookRgb WallColourAt(const LookSettings& settings, int64_t unitX, int64_t unitY);

// One screen pixel: `logo` (red, green, blue, opacity, each 0..255) over `wall`, times the
// light level (0..255, light_table.h), rounded to the nearest whole value. In double
// precision, whole-number inputs come out far nearer the exact value than any exact
// value lies to a half. Inline: it runs for every pixel of the logo.
inline LookRgb LitBlend(const float* logo, LookRgb wall, int lightLevel) {
  const double opacity = logo[3];
  const double clear = 255.0 - opacity;
  const double scale = lightLevel / (255.0 * 255.0);
  const auto blend = [&](float colour, uint8_t under) {
    // Above zero with the half added, so truncating rounds.
    const int value = static_cast<int>((colour * opacity + under * clear) * scale + 0.5);
    return static_cast<uint8_t>(value < 255 ? value : 255);
  };
  return {blend(logo[0], wall.red), blend(logo[1], wall.green), blend(logo[2], wall.blue)};
}
