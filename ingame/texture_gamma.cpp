/*
 * Tabulates the power curve for all 256 channel values; both ends, 0 and 255, map to themselves.
 */
#include "ingame/texture_gamma.h"

#include <cmath>

GammaTable TextureGammaTable(double gamma, double texGamma) {
  GammaTable table{};
  const double exponent = texGamma / gamma;
  for (int c = 0; c < 256; ++c) {
    const double drawn = std::trunc(255.0 * std::pow(c / 255.0, exponent));
    table[c] = static_cast<uint8_t>(drawn < 0 ? 0 : drawn > 255 ? 255 : drawn);
  }
  return table;
}
