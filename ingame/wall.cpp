/*
 * Computes one colour at a time from its arguments alone, so equal input gives equal pixels.
 * WallColourAt finds the block around a point and picks the flat colour, the joint, or the block's
 * shade times a grain. LitBlend then lays a logo sample over such a colour, and shaded and blended
 * values are rounded by Channel.
 */
#include "ingame/wall.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double kMortarWidth = 2.0;
constexpr double kMortarShade = 0.55;
constexpr double kBlockShadeSpread = 0.16;  // from 0.92 to 1.08 of the wall colour
constexpr double kGrainSpread = 0.08;

// A fixed pseudo-random value in [0, 1) for two whole numbers.
double Hash(int64_t a, int64_t b) {
  uint64_t h = static_cast<uint64_t>(a) * 0x9E3779B97F4A7C15ull ^
               static_cast<uint64_t>(b) * 0xC2B2AE3D27D4EB4Full;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  // The top 53 bits over 2^53 fit a double exactly, so the result stays below 1.
  return static_cast<double>(h >> 11) / 9007199254740992.0;
}

// Clamps before the cast, because a shade or light above 1 can take a channel past 255.
uint8_t Channel(double value) {
  const double rounded = std::floor(value + 0.5);
  return static_cast<uint8_t>(rounded < 0 ? 0 : rounded > 255 ? 255 : rounded);
}

LookRgb Shaded(LookRgb colour, double shade) {
  return {Channel(colour.red * shade), Channel(colour.green * shade), Channel(colour.blue * shade)};
}

}  // namespace

LookRgb WallColourAt(const LookSettings& settings, double worldX, double worldY) {
  if (settings.wallPattern == WallPattern::Flat) return settings.wall;
  const int64_t course = static_cast<int64_t>(std::floor(worldY / kBlockHeight));
  // Tests for non-zero because an odd negative course gives -1. The point (10, 40) is in course 1,
  // so along is 42, block 0, inX 42 and inY 8.
  const double offset = (course % 2 != 0) ? kBlockWidth / 2.0 : 0.0;
  const double along = worldX + offset;
  const int64_t block = static_cast<int64_t>(std::floor(along / kBlockWidth));
  const double inX = along - static_cast<double>(block) * kBlockWidth;
  const double inY = worldY - static_cast<double>(course) * kBlockHeight;
  if (inX < kMortarWidth || inY < kMortarWidth) return Shaded(settings.wall, kMortarShade);
  const double blockShade = 1.0 + kBlockShadeSpread * (Hash(block, course) - 0.5);
  const double grain = 1.0 + kGrainSpread * (Hash(static_cast<int64_t>(std::floor(worldX)),
                                                  static_cast<int64_t>(std::floor(worldY))) - 0.5);
  return Shaded(settings.wall, blockShade * grain);
}

// Red 200 at opacity 51 over wall red 100 in light 1 gives (200 * 51 + 100 * 204) / 255 = 120.
LookRgb LitBlend(const float* logo, LookRgb wall, double light) {
  const float opacity = logo[3];
  const float clear = 255.0f - opacity;
  const auto blend = [&](float colour, uint8_t under) {
    return Channel((colour * opacity + under * clear) / 255.0f * light);
  };
  return {blend(logo[0], wall.red), blend(logo[1], wall.green), blend(logo[2], wall.blue)};
}
