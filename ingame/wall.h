// The wall the logo is sprayed on, and how the two meet: the logo is blended over the wall
// by its opacity and lit with it.
//
// The block wall is our own: blocks of 64 x 32 world units in courses offset by half a
// block, dark mortar joints, every block and every world unit a little lighter or darker,
// all from a fixed hash of the position, so that it never changes between draws.
#pragma once

#include "ingame/look_settings.h"

inline constexpr int kBlockWidth = 64, kBlockHeight = 32;

// The wall's colour at a point in world units (x to the right, y down from the picture's
// top), before light.
LookRgb WallColourAt(const LookSettings& settings, double worldX, double worldY);

// One screen pixel: `logo` (red, green, blue, opacity, each 0..255) over `wall`, times the
// light, rounded to the nearest whole value.
LookRgb LitBlend(const float* logo, LookRgb wall, double light);
