/*
 * Tests points against a circle and five boxes, then colours each inside pixel that has an outside
 * neighbour above, below, left or right.
 */
#include "ingame/player_outline.h"

#include <cmath>

namespace {

struct Box {
  double left, bottom, right, top;
  // Half open, so a point on a shared edge, such as y = 32 between torso and legs, belongs to one
  // box only.
  bool Holds(double x, double y) const { return x >= left && x < right && y >= bottom && y < top; }
};

constexpr double kHeadX = 16, kHeadY = 65, kHeadRadius = 7;
constexpr Box kTorso{8, 32, 24, 58};
constexpr Box kLeftArm{3, 34, 8, 56};
constexpr Box kRightArm{24, 34, 29, 56};
constexpr Box kLeftLeg{9, 0, 15.5, 32};
constexpr Box kRightLeg{16.5, 0, 23, 32};

}  // namespace

bool InsidePlayer(double x, double y) {
  const double dx = x - kHeadX, dy = y - kHeadY;
  if (dx * dx + dy * dy < kHeadRadius * kHeadRadius) return true;
  for (const Box& box : {kTorso, kLeftArm, kRightArm, kLeftLeg, kRightLeg})
    if (box.Holds(x, y)) return true;
  return false;
}

void DrawPlayerOutline(LookPicture& picture, int left, double scale) {
  const int width = static_cast<int>(std::ceil(kPlayerWidth * scale));
  // Looks at the shape alone, so neighbours beyond the picture can be asked about too: at scale 1,
  // row = picture.height gives y = -0.5, which is outside, and the feet get their bottom line.
  const auto inside = [&](int column, int row) {
    // The pixel's centre in world units, up from the bottom edge.
    const double x = (column - left + 0.5) / scale;
    const double y = (picture.height - row - 0.5) / scale;
    return InsidePlayer(x, y);
  };
  for (int row = 0; row < picture.height; ++row) {
    for (int column = left; column < left + width && column < picture.width; ++column) {
      if (!inside(column, row)) continue;
      const bool edge = !inside(column - 1, row) || !inside(column + 1, row) ||
                        !inside(column, row - 1) || !inside(column, row + 1);
      if (edge) picture.Set(column, row, kPlayerOutlineColour);
    }
  }
}
