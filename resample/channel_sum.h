// The arithmetic of one output channel, shared by every engine of the resampler.
//
// The defining step adds byte x weight to the running single-precision sum in extended
// precision and rounds the new sum to single: sum = single(sum + byte * weight). The
// product of a byte and a single weight is exact in extended precision (8 + 24 bits),
// so the only roundings are of the sum: first to the 64-bit significand, then to 24
// bits.
//
// A fused multiply-add in single precision rounds the exact value s + b*w once to 24
// bits. The two agree whenever s + b*w is exactly representable with a 64-bit
// significand (the first rounding is then no rounding). ListAllowsFusedSum proves that
// for a whole tap list, for any bytes: every product b*w is a multiple of the smallest
// weight's unit in the last place q, and so is every running sum (a single rounding of
// a multiple of q is again one); every running sum stays below 2^m with
// 2^m > 255 * sum|w| * (growth of k roundings); so each exact value is an integer
// multiple of q below 2^m, which fits 64 bits when m - log2(q) <= 64. Lists that fail
// (a weight within about 2^-40 of the largest sums, which only the tails of Lanczos3
// reach) take the extended-precision step.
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

inline bool ListAllowsFusedSum(std::span<const FilterTap> taps) {
  if (taps.size() > (size_t{1} << 24)) return false;
  double total = 0.0;
  int smallestUlpExponent = 1 << 20;
  for (const FilterTap& tap : taps) {
    if (!std::isnormal(tap.Weight)) return false;
    int exponent = 0;
    std::frexp(tap.Weight, &exponent);  // |w| in [2^(e-1), 2^e): unit in the last place 2^(e-24)
    if (exponent - 24 < smallestUlpExponent) smallestUlpExponent = exponent - 24;
    total += std::fabs(static_cast<double>(tap.Weight));
  }
  if (taps.empty()) return true;
  // (1 + 2^-24)^k <= 1 + k 2^-23 for k <= 2^24; the extra 1/1024 covers the rounding
  // of total itself.
  const double growth = 1.0 + static_cast<double>(taps.size()) * 0x1p-23 + 0x1p-10;
  int boundExponent = 0;
  std::frexp(255.0 * total * growth, &boundExponent);  // bound < 2^boundExponent
  return boundExponent - smallestUlpExponent <= 64;
}
