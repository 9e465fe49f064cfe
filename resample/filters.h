// The seven reconstruction filters of the resize command and their table.
//
// A kernel takes a distance in (stretched) source pixels and gives the filter's
// weight there. Every kernel takes and returns single precision; the arithmetic inside
// runs in extended precision (long double: the 64-bit significand of the x87 unit),
// and the intermediates named in the comments of filters.cpp are rounded to single
// at fixed places. The results are therefore fixed to the bit, and the resampler's
// output with them.
#pragma once

#include <array>
#include <string_view>

using FilterKernel = float (*)(float x);

// 1 when -0.5 < x <= 0.5, else 0 (not even: 0.5 gives 1, -0.5 gives 0).
float BoxKernel(float x);
// 1 - |x| inside |x| < 1.
float TriangleKernel(float x);
// (2|x| - 3) x^2 + 1 inside |x| < 1.
float HermiteKernel(float x);
// Quadratic bell: 0.75 - x^2 inside 0.5, 0.5 (|x| - 1.5)^2 inside 1.5.
float BellKernel(float x);
// Cubic B-spline, support 2.
float BSplineKernel(float x);
// Normalised sine cardinal sin(pi x)/(pi x), 1 at 0.
float SineCardinal(float x);
// Lanczos window of three lobes: sinc(x) sinc(x/3) inside |x| < 3.
float Lanczos3Kernel(float x);
// Cubic with B = C = 1/3, support 2.
float MitchellKernel(float x);

// One filter: its display name, its kernel and the distance in source pixels at and
// beyond which the kernel is 0.
struct FilterEntry {
  std::string_view Name;
  FilterKernel Kernel;
  float Support;
};

inline constexpr int kFilterCount = 7;

// The filters in the order of the main window's choices (rows 0 to 6); row 3, "Bell",
// is the one chosen at start.
inline constexpr std::array<FilterEntry, kFilterCount> FilterTable{{
    {"Box", BoxKernel, 0.5f},
    {"Triangle", TriangleKernel, 1.0f},
    {"Hermite", HermiteKernel, 1.0f},
    {"Bell", BellKernel, 1.5f},
    {"B-Spline", BSplineKernel, 2.0f},
    {"Lanczos3", Lanczos3Kernel, 3.0f},
    {"Mitchell", MitchellKernel, 2.0f},
}};

inline constexpr int kDefaultFilterRow = 3;

// The row whose name is `name`, letter case ignored; -1 when there is none.
int FilterRowNamed(std::string_view name);
