// The renderer's texture gamma: every palette colour c (0..255) is drawn as
// 255 * (c / 255) ^ (texGamma / gamma), truncated to a whole value as the engine's table
// is. With the defaults (2.0 / 2.5) mid-tones come out brighter than the palette says.
#pragma once

#include <array>
#include <cstdint>

using GammaTable = std::array<uint8_t, 256>;

// The table for one pair of settings; both must be above zero.
GammaTable TextureGammaTable(double gamma, double texGamma);
