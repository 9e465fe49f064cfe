/*
 * Rounds each side to a power of two and copies one source texel for each new one, without
 * blending.
 */
#include "ingame/power_of_two.h"

int PowerOfTwoSide(int side) {
  int up = 1;
  while (up < side) up *= 2;
  // Side 56 stays at 64, as 8 > 64 / 8 is false; side 40 would add 24, so it drops to 32.
  if (up > 1 && up - side > up / 8) up /= 2;
  return up < kMaxTextureSide ? up : kMaxTextureSide;
}

LookTexture PowerOfTwoTexture(const LookTexture& texture) {
  const int w = PowerOfTwoSide(texture.width), h = PowerOfTwoSide(texture.height);
  if (w == texture.width && h == texture.height) return texture;
  LookTexture out{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
  for (int y = 0; y < h; ++y) {
    // Stays below texture.height; from 48 rows to 32, y = 1 reads row 3 * 48 / 64 = 2.
    const int sy = static_cast<int>((2LL * y + 1) * texture.height / (2LL * h));
    for (int x = 0; x < w; ++x) {
      const int sx = static_cast<int>((2LL * x + 1) * texture.width / (2LL * w));
      const uint8_t* from = &texture.rgba[(static_cast<size_t>(sy) * texture.width + sx) * 4];
      uint8_t* to = &out.rgba[(static_cast<size_t>(y) * w + x) * 4];
      for (int c = 0; c < 4; ++c) to[c] = from[c];
    }
  }
  return out;
}
