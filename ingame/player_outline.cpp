#include "ingame/player_outline.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

void DrawPlayerOutline(LookPicture& picture, int left, int floor, double scale) {
  // The player's box on screen, one pixel wider all round for the edge test, kept to
  // the picture: up close most of the player lies off screen.
  const int right = left + static_cast<int>(std::ceil(kPlayerWidth * scale));
  const int top = floor - static_cast<int>(std::ceil(kPlayerHeight * scale));
  const int x0 = std::max(left, 0), x1 = std::min(right, picture.width);
  const int y0 = std::max(top, 0), y1 = std::min(floor, picture.height);
  if (x0 >= x1 || y0 >= y1) return;
  const int span = x1 - x0 + 2;  // columns x0 - 1 .. x1
  // Whether each pixel's centre (in world units, up from the floor) is inside, for the
  // rows above, at and below the one drawn.
  const auto insideRow = [&](int row, std::vector<char>& out) {
    const double y = (floor - row - 0.5) / scale;
    for (int n = 0; n < span; ++n) out[static_cast<size_t>(n)] = InsidePlayer((x0 - 1 + n - left + 0.5) / scale, y);
  };
  std::vector<char> above(static_cast<size_t>(span)), at(static_cast<size_t>(span)),
      below(static_cast<size_t>(span));
  insideRow(y0 - 1, above);
  insideRow(y0, at);
  for (int row = y0; row < y1; ++row) {
    insideRow(row + 1, below);
    for (int column = x0; column < x1; ++column) {
      const size_t n = static_cast<size_t>(column - x0 + 1);
      if (!at[n]) continue;
      if (!at[n - 1] || !at[n + 1] || !above[n] || !below[n]) picture.Set(column, row, kPlayerOutlineColour);
    }
    std::swap(above, at);
    std::swap(at, below);
  }
}
