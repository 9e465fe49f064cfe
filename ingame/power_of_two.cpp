/*
 * Picks power-of-two sides for a texture and resamples it to them. The column and row positions
 * are worked out once per side, then each new texel averages the four source texels where they
 * cross, opacity included.
 */
#include "ingame/power_of_two.h"

#include <vector>

int PowerOfTwoSide(int side) {
  int up = 1;
  while (up < side) up *= 2;
  // For 48 the next size is 64, and the 16 added is over 8, so 32 is taken; for 112 the 16 added
  // to reach 128 is not over 16, so 128 stays. A size of 1 is not halved, or a side of 0 would end
  // as 0.
  if (up > 1 && up - side > up / 8) up /= 2;
  return up < kMaxTextureSide ? up : kMaxTextureSide;
}

namespace {

// The source positions a quarter and three quarters into each of `out` new texels along
// a side of `in` texels: exact, since both sides are at most 256 and `out` a power of two.
std::vector<int> QuarterPositions(int in, int out, int quarter) {
  // For 96 texels onto 64, new texel 1 reads 5 * 96 / 256 = 1 and 7 * 96 / 256 = 2. With quarters
  // of 1 and 3 the result stays below `in`.
  std::vector<int> positions(static_cast<size_t>(out));
  for (int i = 0; i < out; ++i)
    positions[static_cast<size_t>(i)] =
        static_cast<int>((4LL * i + quarter) * in / (4LL * out));
  return positions;
}

}  // namespace

LookTexture PowerOfTwoTexture(const LookTexture& texture) {
  const int w = PowerOfTwoSide(texture.width), h = PowerOfTwoSide(texture.height);
  if (w == texture.width && h == texture.height) return texture;
  LookTexture out{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
  const std::vector<int> left = QuarterPositions(texture.width, w, 1);
  const std::vector<int> right = QuarterPositions(texture.width, w, 3);
  const std::vector<int> top = QuarterPositions(texture.height, h, 1);
  const std::vector<int> bottom = QuarterPositions(texture.height, h, 3);
  const auto row = [&](int y) { return &texture.rgba[static_cast<size_t>(y) * texture.width * 4]; };
  for (int y = 0; y < h; ++y) {
    const uint8_t* upper = row(top[static_cast<size_t>(y)]);
    const uint8_t* lower = row(bottom[static_cast<size_t>(y)]);
    uint8_t* to = &out.rgba[static_cast<size_t>(y) * w * 4];
    for (int x = 0; x < w; ++x, to += 4) {
      const size_t a = static_cast<size_t>(left[static_cast<size_t>(x)]) * 4;
      const size_t b = static_cast<size_t>(right[static_cast<size_t>(x)]) * 4;
      for (int c = 0; c < 4; ++c)
        to[c] = static_cast<uint8_t>((upper[a + c] + upper[b + c] + lower[a + c] + lower[b + c]) >> 2);
    }
  }
  return out;
}
