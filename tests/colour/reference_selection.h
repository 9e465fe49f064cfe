// The quantizer's selection done the simple way, as the plain reference for the fast one:
// every pick recomputes the crowding of every remaining candidate against every chosen
// colour with an integer division per pair. Slow (about n^2 * m / 2 divisions), simple
// enough to check by eye. Used by the tests and, for comparison, by the benchmarks.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "palettes/color_word.h"

namespace reference {

inline int64_t Distance(ColorWord a, ColorWord b) {
  const int64_t dr = int{RedOf(a)} - int{RedOf(b)};
  const int64_t dg = int{GreenOf(a)} - int{GreenOf(b)};
  const int64_t db = int{BlueOf(a)} - int{BlueOf(b)};
  return dr * dr + dg * dg + db * db;
}

// Brings the n chosen colours of list (m > n) to its front in the order they were
// chosen; percents receives each reported progress value.
inline void SelectSpreadColors(std::vector<ColorWord>& list, int n,
                               std::vector<int>* percents = nullptr) {
  const int m = static_cast<int>(list.size());
  if (m <= n) return;
  const int64_t ceiling = int64_t{1} << 30;
  const ColorWord white = MakeColorWord(255, 255, 255);

  int chosen = 0;
  int64_t nearest = Distance(list[0], white);
  for (int c = 1; c < m; ++c) {
    if (Distance(list[c], white) < nearest) {
      nearest = Distance(list[c], white);
      chosen = c;
    }
  }
  for (int i = 0; i < n; ++i) {
    if (percents) percents->push_back(i * 100 / n);
    std::swap(list[chosen], list[i]);
    int64_t least = ceiling;
    chosen = i + 1;
    for (int c = i + 1; c < m; ++c) {
      int64_t crowding = 0;
      for (int j = 0; j <= i; ++j) {
        const int64_t d = Distance(list[j], list[c]);
        if (d == 0) {
          crowding = ceiling;
          break;
        }
        crowding += ceiling / d;
      }
      if (crowding < least) {
        least = crowding;
        chosen = c;
      }
    }
  }
}

}  // namespace reference
