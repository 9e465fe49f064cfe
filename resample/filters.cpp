// The filter kernels in extended precision. Each "single(...)" marks an intermediate
// that Vexilo keeps as a single-precision value, so that every weight is the same on
// every machine and compiler; every result is
// rounded to single on return. Multiplying or adding the exact constants 0.5, 0.75,
// 1.5, 2, 3, 6, 7, 12 and 20 needs no care; 2/3, 1/6, 16/3, 7/3, 32/3 and pi are
// extended-precision values.
#include "resample/filters.h"

#include <cmath>
#include <numbers>

#include "platform/sysutils.h"

namespace {

using Extended = long double;

constexpr Extended kPi = std::numbers::pi_v<Extended>;
constexpr Extended kTwoThirds = 2.0L / 3.0L;
constexpr Extended kOneSixth = 1.0L / 6.0L;
constexpr Extended kSixteenThirds = 16.0L / 3.0L;
constexpr Extended kSevenThirds = 7.0L / 3.0L;
constexpr Extended kThirtyTwoThirds = 32.0L / 3.0L;

float single(Extended value) { return static_cast<float>(value); }

// pi/2 in three parts: 32 bits, the next 32 bits, then 64 more, so that k * part is
// exact for the small multiples used below.
constexpr Extended kHalfPi1 = 0xc90fdaa200000000p-63L;
constexpr Extended kHalfPi2 = 0x85a308d300000000p-97L;
constexpr Extended kHalfPi3 = 0x98cc51701b839a25p-132L;

// Sine in extended precision. The library's long double sine reduces every argument
// beyond pi/4 with a slow multi-word method; for the angles of the sine cardinal (up
// to about 3 pi) a three-part reduction by pi/2 is exact to far below the last place
// (the angle is a single, so p - k * part1 has no rounding, and the remainder is known
// to about 2^-128 absolutely, even next to a multiple of pi), and the library's sine
// or cosine of the reduced angle, inside pi/4, finishes the job. Over every single
// angle from 0.78 to 9.5 the result differs from the library's full sine by at most
// one unit in the last extended place, and sin(p)/p rounded to single never differs.
Extended Sine(Extended p) {
  const Extended magnitude = std::fabs(p);
  if (magnitude <= 0.78L || magnitude > 16) return std::sin(p);
  const Extended k = std::floor(magnitude * (2 / std::numbers::pi_v<Extended>) + 0.5L);
  const Extended r = ((magnitude - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
  Extended value;
  switch (static_cast<int>(k) % 4) {
    case 0: value = std::sin(r); break;
    case 1: value = std::cos(r); break;
    case 2: value = -std::sin(r); break;
    default: value = -std::cos(r); break;
  }
  return p < 0 ? -value : value;
}

Extended Magnitude(float x) { return std::fabs(static_cast<Extended>(x)); }

}  // namespace

float BoxKernel(float x) {
  return (x > -0.5f && x <= 0.5f) ? 1.0f : 0.0f;
}

float TriangleKernel(float x) {
  const Extended a = Magnitude(x);
  if (a < 1) return single(1 - a);
  return 0.0f;
}

float HermiteKernel(float x) {
  const Extended a = Magnitude(x);
  if (a < 1) return single((2 * a - 3) * (a * a) + 1);
  return 0.0f;
}

float BellKernel(float x) {
  const Extended a = Magnitude(x);
  if (a < 0.5L) return single(0.75L - a * a);
  if (a < 1.5L) {
    const Extended b = single(a - 1.5L);
    return single(0.5L * (b * b));
  }
  return 0.0f;
}

float BSplineKernel(float x) {
  const Extended a = Magnitude(x);
  if (a < 1) {
    const Extended t = single(a * a);
    return single(0.5L * t * a - t + kTwoThirds);
  }
  if (a < 2) {
    const Extended b = single(2 - a);
    return single((b * b) * kOneSixth * b);
  }
  return 0.0f;
}

float SineCardinal(float x) {
  if (x == 0.0f) return 1.0f;
  const Extended p = single(kPi * x);
  // The sine of an infinite angle is an invalid operation, which the platform
  // reports rather than masks.
  if (!std::isfinite(p)) throw EInvalidOp(SInvalidOp);
  // The extended sine is slow. sin(p)/p in double precision is within 2^-50 of the
  // true value (the library's double sine within one unit in the last place, the
  // division half a unit), and so is the extended result; when every value within
  // 2^-45 of the double result rounds to the same single, that single is the
  // extended result's rounding too. Otherwise (about once in two million angles)
  // take the extended route.
  const double quick = std::sin(static_cast<double>(p)) / static_cast<double>(p);
  const float low = static_cast<float>(quick * (1 - 0x1p-45));
  if (low == static_cast<float>(quick * (1 + 0x1p-45))) return low;
  return single(Sine(p) / p);
}

float Lanczos3Kernel(float x) {
  const Extended a = Magnitude(x);
  if (a < 3) {
    const Extended s1 = SineCardinal(static_cast<float>(a));
    const Extended s2 = SineCardinal(single(a / 3));
    return single(s2 * s1);
  }
  return 0.0f;
}

float MitchellKernel(float x) {
  const Extended a = Magnitude(x);
  const Extended t = single(a * a);
  if (a < 1) {
    const Extended q = single(7 * a * t - 12 * t + kSixteenThirds);
    return single(q / 6);
  }
  if (a < 2) {
    const Extended q = single(-kSevenThirds * a * t + 12 * t - 20 * a + kThirtyTwoThirds);
    return single(q / 6);
  }
  return 0.0f;
}

int FilterRowNamed(std::string_view name) {
  for (int row = 0; row < kFilterCount; ++row) {
    const std::string_view candidate = FilterTable[row].Name;
    if (candidate.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size() && same; ++i) {
      const auto lower = [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      };
      same = lower(candidate[i]) == lower(name[i]);
    }
    if (same) return row;
  }
  return -1;
}
