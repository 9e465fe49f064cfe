// Logos and the reference arithmetic for the in-game look's tests. The formula here is
// written from the renderer's description, apart from the code under test.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "decal/logo_colours.h"
#include "ingame/look_settings.h"

// 255 * (c / 255) ^ (texGamma / gamma), truncated as the engine's table is.
inline int ReferenceGamma(int c, double gamma, double texGamma) {
  return static_cast<int>(255.0 * std::pow(c / 255.0, texGamma / gamma));
}

// The engine's light table at brightness 0: the light picks one of 1024 steps, each
// 255 * step ^ (lightGamma / gamma), truncated.
inline int ReferenceLight(double light, double gamma, double lightGamma) {
  const int step = static_cast<int>(1023 * light);
  return static_cast<int>(255 * std::pow(step / 1023.0, lightGamma / gamma));
}

// colour at opacity (0..255) over wall, in the light level's light, to the nearest whole
// value; whole-number arithmetic up to the one rounding.
inline int ReferenceLitOver(int colour, int opacity, int wall, int lightLevel) {
  const long numerator = (colour * opacity + wall * (255L - opacity)) * lightLevel;
  return static_cast<int>((2 * numerator + 65025) / (2 * 65025));
}

// colour at opacity (0..255) over wall, to the nearest whole value.
inline int ReferenceOver(int colour, int opacity, int wall) {
  return static_cast<int>(std::lround((colour * opacity + wall * (255.0 - opacity)) / 255.0));
}

inline void SetEntry(IndexedLogo& logo, int index, int red, int green, int blue) {
  logo.palette.palPalEntry[index] = {static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                                     static_cast<uint8_t>(blue), 0};
}

// A logo of 256 palette entries, each a different colour, with entry 255 as given and
// indices from a small fixed sequence.
inline IndexedLogo TestLogo(int width, int height, int red255, int green255, int blue255,
                            uint32_t seed = 7) {
  IndexedLogo logo;
  logo.width = width;
  logo.height = height;
  logo.palette.palVersion = 0x300;
  logo.palette.palNumEntries = 256;
  for (int i = 0; i < 255; ++i) SetEntry(logo, i, i * 37 % 256, i * 11 % 256, 255 - i);
  SetEntry(logo, 255, red255, green255, blue255);
  uint32_t state = seed;
  for (int i = 0; i < width * height; ++i) {
    state = state * 1664525u + 1013904223u;
    logo.indices.push_back(static_cast<uint8_t>(state >> 24));
  }
  return logo;
}

// A logo of one opaque colour (entry 0) with the pixels `holes` picks see-through.
template <typename Holes>
IndexedLogo OneColourWithHoles(int width, int height, LookRgb colour, Holes holes) {
  IndexedLogo logo = TestLogo(width, height, 0, 0, 255);
  SetEntry(logo, 0, colour.red, colour.green, colour.blue);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      logo.indices[static_cast<size_t>(y) * width + x] = holes(x, y) ? 255 : 0;
  return logo;
}
