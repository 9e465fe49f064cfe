// Tap lists of the two-pass resampler: for each destination column (or row), the
// source positions that feed it and their weights.
//
// Weights are the kernel's values, not normalised: enlarging, they sum to about 1;
// shrinking, the sum depends on how many whole source pixels fall under the
// stretched kernel (Box shrinking 21 columns to 9 gives sums of 1.2 and 0.8).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "resample/filters.h"

struct FilterTap {
  int32_t SourceIndex;  // in 0 .. input length - 1
  float Weight;         // never 0
};

// The scale of one direction, destination pixels per source pixel, rounded to single:
// (destination - 1)/(source - 1), which maps the first and last destination pixels
// onto the first and last source pixels; destination/source when either side is one
// pixel. Both sides must be at least 1.
float ResampleScale(int destinationLength, int sourceLength);

// The lists of one pass, stored one after the other.
class TapLists {
 public:
  int Count() const { return static_cast<int>(starts_.size()) - 1; }
  std::span<const FilterTap> operator[](int list) const {
    return {taps_.data() + starts_[list], taps_.data() + starts_[list + 1]};
  }
  // Largest number of taps in one list.
  int MaxTaps() const { return maxTaps_; }

 private:
  friend TapLists BuildTapLists(float, int, int, FilterKernel, float);
  std::vector<FilterTap> taps_;
  std::vector<int32_t> starts_{0};
  int maxTaps_ = 0;
};

// Builds outputLength lists for an input line of inputLength pixels (>= 1).
//
// For destination index i the centre is c = i/scale and the candidates are the whole
// positions j from Floor(c - reach) to Ceil(c + reach) in ascending order, reach being
// support/scale when shrinking (scale < 1) and support otherwise. A candidate's weight
// is kernel((c - j)·scale)·scale when shrinking (computed as (c - j)/f with f = 1/scale)
// and kernel(c - j) otherwise; candidates of weight 0 get no tap. A position before the
// line reflects about pixel 0 (-1 -> 1), one after it about the edge (N -> N - 1,
// N + 1 -> N - 2); a position still outside the line (a wide kernel on a very short
// line) is clamped to its nearest end, so edge pixels never take colour from outside
// the picture.
//
// Raises EZeroDivide "Floating point division by zero" for a scale of 0 and
// EInvalidOp "Invalid floating point operation" when the candidate range or a weight
// is not a finite number of pixels (a non-finite or absurd support).
TapLists BuildTapLists(float scale, int inputLength, int outputLength, FilterKernel kernel,
                       float support);
