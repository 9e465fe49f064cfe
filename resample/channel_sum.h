// The arithmetic of one output channel, shared by every engine of the resampler.
//
// The defining step adds byte x weight to the running single-precision sum in extended
// precision and rounds the new sum to single: sum = single(sum + byte * weight). The
// product of a byte and a single weight is exact in extended precision (8 + 24 bits),
// so the only roundings are of the sum: first to the 64-bit significand, then to 24
// bits.
//
// A fused multiply-add in single precision rounds the exact value x = s + b*w once to
// 24 bits. The two agree whenever x is exactly representable with a 64-bit
// significand, for then the first rounding is none. MarkCheckedTaps proves that per
// tap, for any bytes, from two facts: every running sum is a multiple of 2^Q, Q the
// smallest exponent of a weight's last place among the taps before (a single rounding
// of such a multiple is again one), and stays below 255 * (sum of |w| so far) times
// the growth of k roundings. With u the exponent of this tap's last place:
//  - if the sum's lowest set bit is at or above u, x is a multiple of 2^u below the
//    bound: exact when bound <= 2^(u + 64);
//  - otherwise the sum has fewer than 24 bits above its lowest one (>= Q), and x is
//    exact when 255 |w| <= 2^(Q + 63).
// Taps that fail either (tiny weights at the ends of a shrinking list, and the first
// large ones after them) take a checked step instead: the sum in double precision,
// where b*w is exact; rounding that to single gives the extended result unless the
// double sum is itself a single-precision midpoint (a double rounding can only go
// astray through a midpoint, and a midpoint reached by the 64-bit rounding is also
// reached by the 53-bit one). A lane that meets a midpoint, or a sum too small for
// the test, is recomputed with AccumulateExtended.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>

#include "resample/tap_lists.h"

inline float AccumulateExtended(float sum, uint8_t value, float weight) {
  return static_cast<float>(static_cast<long double>(sum) +
                            static_cast<long double>(value) * static_cast<long double>(weight));
}

// Clamped to 0..255, rounded to the nearest integer with halves to even.
inline uint8_t ChannelByte(float sum) {
  if (sum > 255.0f) return 255;
  if (sum < 0.0f) return 0;
  return static_cast<uint8_t>(std::nearbyint(sum));
}

// Sets checked[k] for the taps whose fused step is not proven exact; returns their
// number.
inline int MarkCheckedTaps(std::span<const FilterTap> taps, uint8_t* checked) {
  const bool tooLong = taps.size() > (size_t{1} << 24);
  double total = 0.0;
  int smallestBefore = 1 << 20;  // Q of the taps before this one
  int marked = 0;
  for (size_t k = 0; k < taps.size(); ++k) {
    const float w = taps[k].Weight;
    bool exact = !tooLong && std::isnormal(w);
    int ulpExponent = -149;
    if (exact) {
      int exponent = 0;
      std::frexp(w, &exponent);  // |w| in [2^(e-1), 2^e): last place 2^(e-24)
      ulpExponent = exponent - 24;
      total += std::fabs(static_cast<double>(w));
      // (1 + 2^-24)^k <= 1 + k 2^-23 for k <= 2^24; 2^-10 covers the rounding of total.
      const double growth = 1.0 + static_cast<double>(k + 1) * 0x1p-23 + 0x1p-10;
      int boundExponent = 0;
      std::frexp(255.0 * total * growth, &boundExponent);  // bound < 2^boundExponent
      exact = boundExponent <= ulpExponent + 64;
      if (exact && k > 0) {
        int productExponent = 0;
        std::frexp(255.0 * std::fabs(static_cast<double>(w)) * (1.0 + 0x1p-20), &productExponent);
        exact = productExponent <= smallestBefore + 63;
      }
    }
    if (ulpExponent < smallestBefore) smallestBefore = ulpExponent;
    checked[k] = exact ? 0 : 1;
    marked += exact ? 0 : 1;
  }
  return marked;
}
