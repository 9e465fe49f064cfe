#include "colour/quantizer_selection.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// Every crowding at or above 2^30 loses to the running minimum, which starts there, so
// crowdings are kept capped at 2^30: they fit 32 bits and compare the same.
constexpr uint32_t kCrowdingCeiling = uint32_t{1} << 30;

// The largest squared distance between two 5-bit cells: 3 * 31^2.
constexpr int kMaxCellDistance = 3 * 31 * 31;

// 2^24 / d for every cell distance d: the term 2^30 / (64 d) of two candidates.
// A zero distance (a repeated key) makes the crowding 2^30, as the rule says.
constexpr std::array<uint32_t, kMaxCellDistance + 1> MakeCrowdingTerms() {
  std::array<uint32_t, kMaxCellDistance + 1> terms{};
  terms[0] = kCrowdingCeiling;
  for (int d = 1; d <= kMaxCellDistance; ++d) terms[d] = (uint32_t{1} << 24) / d;
  return terms;
}
constexpr std::array<uint32_t, kMaxCellDistance + 1> CrowdingTerms = MakeCrowdingTerms();

int DistanceToWhite(ColorKey key) {
  const int dr = 255 - 8 * KeyRedCell(key);
  const int dg = 255 - 8 * KeyGreenCell(key);
  const int db = 255 - 8 * KeyBlueCell(key);
  return dr * dr + dg * dg + db * db;
}

// Adds the term of the newly chosen cell (r, g, b) to the crowding of positions
// [begin, end) and returns the smallest crowding among them (2^30 at most). Written
// without a branch, so the compiler makes vector code of it (its trip count varies,
// which the default cost model of -O2 does not take on); where the processor has wider
// vectors and gathers a second copy uses them.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default"), optimize("vect-cost-model=dynamic")))
#endif
uint32_t AddCrowding(const int32_t* __restrict red, const int32_t* __restrict green,
                     const int32_t* __restrict blue, uint32_t* __restrict crowding, int begin,
                     int end, int32_t r, int32_t g, int32_t b) {
  uint32_t least = kCrowdingCeiling;
  for (int c = begin; c < end; ++c) {
    const int32_t dr = red[c] - r, dg = green[c] - g, db = blue[c] - b;
    const uint32_t s = std::min(crowding[c] + CrowdingTerms[dr * dr + dg * dg + db * db],
                                kCrowdingCeiling);
    crowding[c] = s;
    least = std::min(least, s);
  }
  return least;
}

}  // namespace

void SelectSpreadColors(std::span<ColorKey> candidates, int wanted,
                        const QuantizeProgress& progress) {
  const int m = static_cast<int>(candidates.size());
  const int n = wanted;
  if (n <= 0 || m <= n) return;

  // Structure of arrays over the list positions: the cells and the crowding so far.
  std::vector<int32_t> red(m), green(m), blue(m);
  std::vector<uint32_t> crowding(m, 0);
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

    const uint32_t least = AddCrowding(red.data(), green.data(), blue.data(), crowding.data(),
                                       i + 1, m, red[i], green[i], blue[i]);
    // The earliest position with the smallest crowding; none below 2^30: i + 1.
    chosen = i + 1;
    if (least < kCrowdingCeiling)
      while (crowding[chosen] != least) ++chosen;
  }
}
