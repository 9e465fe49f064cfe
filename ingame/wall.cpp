/*
 * Computes the wall's colour at one world unit from its coordinates and the settings alone, with
 * no stored state. The block pattern finds the course, then the block within it, and shades either
 * a joint or the block's face.
 */
#include "ingame/wall.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr int64_t kMortarWidth = 2;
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
  // The top 53 bits fit a double exactly, and dividing by 2 to the 53rd keeps the result below 1.
  return static_cast<double>(h >> 11) / 9007199254740992.0;
}

int64_t FloorDiv(int64_t a, int64_t b) {
  // Division truncates towards zero, so -1 / 32 is 0; the step down to -1 keeps blocks left of or
  // above the origin full-sized. The divisor must be positive.
  const int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// A shaded channel (never below zero) rounded to the nearest whole value, at most 255.
uint8_t Channel(double value) {
  const double rounded = value + 0.5;
  return static_cast<uint8_t>(rounded >= 255.0 ? 255 : static_cast<int>(rounded));
}

LookRgb Shaded(LookRgb colour, double shade) {
  return {Channel(colour.red * shade), Channel(colour.green * shade), Channel(colour.blue * shade)};
}

}  // namespace

LookRgb WallColourAt(const LookSettings& settings, int64_t unitX, int64_t unitY) {
  if (settings.wallPattern == WallPattern::Flat) return settings.wall;
  const int64_t course = FloorDiv(unitY, kBlockHeight);
  // Unit (70, 40) lies in course 1, so along is 102, block 1, inX 38 and inY 8: a face. The test
  // is against 0 because -1 % 2 is -1.
  const int64_t along = unitX + ((course % 2 != 0) ? kBlockWidth / 2 : 0);
  const int64_t block = FloorDiv(along, kBlockWidth);
  const int64_t inX = along - block * kBlockWidth;
  const int64_t inY = unitY - course * kBlockHeight;
  if (inX < kMortarWidth || inY < kMortarWidth) return Shaded(settings.wall, kMortarShade);
  const double blockShade = 1.0 + kBlockShadeSpread * (Hash(block, course) - 0.5);
  const double grain = 1.0 + kGrainSpread * (Hash(unitX, unitY) - 0.5);
  return Shaded(settings.wall, blockShade * grain);
}
