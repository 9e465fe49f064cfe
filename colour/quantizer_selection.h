// The quantizer's selection of n well-spread colours among m candidates (m > n).
//
// The rule, on the candidate colours (the lower corners of the keys' cells) and the
// squared Euclidean distance d between two of them:
//   1. The first choice is the candidate nearest to white (255, 255, 255), the earliest
//      on a tie.
//   2. For i from 0 to n - 1: report i * 100 / n; swap the chosen entry with the entry
//      at position i; then, among positions c = i + 1 to m - 1, choose the one with the
//      smallest crowding S(c) = sum over j = 0..i of 2^30 / d(j, c) (S(c) = 2^30 when
//      any d(j, c) is 0), the earliest on a tie. The running minimum starts at 2^30 and
//      the choice at i + 1, so a candidate whose crowding is not below 2^30 never wins
//      over position i + 1.
//
// Done directly, every pick recomputes every crowding: about n^2 * m / 2 divisions.
// Here each candidate keeps its crowding, which grows by exactly one term per pick and
// travels with its candidate in the swaps, so a pick costs one pass over the remaining
// candidates. Candidates are keys, so every distance is 64 times a distance between
// 5-bit cells, and 2^30 / (64 d) = 2^24 / d comes from a small table. The result is
// the very same list order.
#pragma once

#include <span>

#include "colour/quantizer.h"

// Reorders candidates so that the n = wanted chosen keys stand at the front in the
// order they were chosen; the others stay behind them in the order the swaps leave.
// Does nothing when candidates.size() <= wanted. Reports to progress (may be empty)
// before each pick.
void SelectSpreadColors(std::span<ColorKey> candidates, int wanted,
                        const QuantizeProgress& progress);
