#include "decal/best_size.h"

#include <cmath>
#include <cstdint>

namespace {

// How far the shape w/h is from the picture's, as |ln(w * H) - ln(h * W)|: the products
// are exact, so two sizes of the same shape are exactly as far.
long double ShapeDistance(int w, int h, int64_t pictureWidth, int64_t pictureHeight) {
  return std::fabs(std::log(static_cast<long double>(w * pictureHeight)) -
                   std::log(static_cast<long double>(h * pictureWidth)));
}

}  // namespace

DecalSize BestDecalSize(int pictureWidth, int pictureHeight, GameEdition edition) {
  const int64_t W = pictureWidth > 0 && pictureHeight > 0 ? pictureWidth : 1;
  const int64_t H = pictureWidth > 0 && pictureHeight > 0 ? pictureHeight : 1;
  const int budget = DecalPixelBudget(edition);
  DecalSize best;
  long double bestDistance = 0;
  for (int w = 16; w <= 256; w += 16) {
    for (int h = 16; h <= 256; h += 16) {
      if (w * h > budget) continue;
      const long double distance = ShapeDistance(w, h, W, H);
      const bool sameShape = static_cast<int64_t>(w) * best.height ==
                             static_cast<int64_t>(h) * best.width;
      bool better;
      if (best.width == 0)
        better = true;
      else if (sameShape || distance == bestDistance)
        better = w * h > best.width * best.height ||
                 (w * h == best.width * best.height && w > best.width);
      else
        better = distance < bestDistance;
      if (better) {
        best = {w, h};
        bestDistance = distance;
      }
    }
  }
  return best;
}
