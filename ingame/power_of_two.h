// Texture sides on hardware that takes only powers of two: each side goes up to the next
// power of two, but down to the one below when going up would add more than an eighth of
// the larger size; never above 256 (96 -> 64, 48 -> 32, 112 -> 128). The texture is
// resampled to that size as the engine does it; the logo keeps its size on the wall, so
// only detail changes.
#pragma once

#include "ingame/logo_texture.h"

inline constexpr int kMaxTextureSide = 256;

int PowerOfTwoSide(int side);

// The texture at power-of-two sides. New texel (x, y) of an out x out' texture averages
// the four source texels at columns floor((x + 1/4) * w / out) and floor((x + 3/4) * w /
// out) and the rows found the same way, each channel's sum divided by four and truncated.
LookTexture PowerOfTwoTexture(const LookTexture& texture);
