#include "colour/quantizer_selection.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr int64_t CrowdingCeiling = int64_t{1} << 30;

// The largest squared distance between two 5-bit cells: 3 * 31^2.
constexpr int MaxCellDistance = 3 * 31 * 31;

// 2^24 div d for every cell distance d: the term 2^30 div (64 d) of two candidates.
// A zero distance (a repeated key) counts 2^31: a crowding at or above 2^30 is never
// chosen, whatever its exact value, which is all the 2^30 of the rule achieves.
constexpr std::array<int64_t, MaxCellDistance + 1> MakeCrowdingTerms() {
  std::array<int64_t, MaxCellDistance + 1> terms{};
  terms[0] = int64_t{1} << 31;
  for (int d = 1; d <= MaxCellDistance; ++d) terms[d] = (int64_t{1} << 24) / d;
  return terms;
}
constexpr std::array<int64_t, MaxCellDistance + 1> CrowdingTerms = MakeCrowdingTerms();

int DistanceToWhite(ColorKey key) {
  const int dr = 255 - 8 * KeyRedCell(key);
  const int dg = 255 - 8 * KeyGreenCell(key);
  const int db = 255 - 8 * KeyBlueCell(key);
  return dr * dr + dg * dg + db * db;
}

}  // namespace

void SelectSpreadColors(std::span<ColorKey> candidates, int wanted,
                        const QuantizeProgress& progress) {
  const int m = static_cast<int>(candidates.size());
  const int n = wanted;
  if (n <= 0 || m <= n) return;

  // Structure of arrays over the list positions: the cells and the crowding so far.
  std::vector<int32_t> red(m), green(m), blue(m);
  std::vector<int64_t> crowding(m, 0);
  for (int c = 0; c < m; ++c) {
    red[c] = KeyRedCell(candidates[c]);
    green[c] = KeyGreenCell(candidates[c]);
    blue[c] = KeyBlueCell(candidates[c]);
  }

  int chosen = 0;
  int nearest = DistanceToWhite(candidates[0]);
  for (int c = 1; c < m; ++c) {
    const int d = DistanceToWhite(candidates[c]);
    if (d < nearest) {
      nearest = d;
      chosen = c;
    }
  }

  for (int i = 0; i < n; ++i) {
    if (progress) progress(static_cast<uint8_t>(i * 100 / n));
    std::swap(candidates[chosen], candidates[i]);
    std::swap(red[chosen], red[i]);
    std::swap(green[chosen], green[i]);
    std::swap(blue[chosen], blue[i]);
    std::swap(crowding[chosen], crowding[i]);
    if (i == n - 1) break;  // the choice after the last pick is never used

    const int32_t ri = red[i], gi = green[i], bi = blue[i];
    int64_t least = CrowdingCeiling;
    chosen = i + 1;
    for (int c = i + 1; c < m; ++c) {
      const int32_t dr = red[c] - ri, dg = green[c] - gi, db = blue[c] - bi;
      const int64_t s = crowding[c] + CrowdingTerms[dr * dr + dg * dg + db * db];
      crowding[c] = s;
      if (s < least) {
        least = s;
        chosen = c;
      }
    }
  }
}
