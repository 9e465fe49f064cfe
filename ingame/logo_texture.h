// A logo as the renderer uploads it: four bytes a texel (red, green, blue, opacity),
// the palette's colours through the texture gamma.
//
//   Colour logo (entry 255 exactly pure blue): index 255 is see-through, every other index
//   opaque in its colour. A see-through texel takes the average colour (truncated) of its
//   opaque neighbours (the eight around it inside the logo), so that filtering blends the
//   edge into the logo's own colours instead of a blue or black fringe; with no opaque
//   neighbour it stays black.
//   One-colour logo (entry 255 anything else): every texel has entry 255's colour, with
//   the pixel's index as its opacity (0 see-through, 255 opaque).
//
// Palette entries at and beyond the palette's count are black.
#pragma once

#include <cstdint>
#include <vector>

#include "decal/logo_colours.h"
#include "ingame/texture_gamma.h"

struct LookTexture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, rows from the top
};

// True when the game draws the logo in its colours: entry 255 pure blue. The kind comes
// from that entry alone; a palette too short to hold it has it black.
bool IsColourLogo(const PaletteRecord& palette);

LookTexture LogoTextureOf(const IndexedLogo& logo, const GammaTable& gamma);
