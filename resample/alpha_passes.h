// The two passes of the alpha-weighted resampler (alpha_resample.h) as parts that the
// whole-picture resize and the resize of a picture read in bands (row_resize.h) share:
// one source row at a time into premultiplied work rows, then destination rows.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics.h"
#include "resample/tap_lists.h"

namespace alpha_passes {

// One pixel in the work rows: blue, green, red premultiplied by opacity, then opacity.
struct Premultiplied {
  float b = 0, g = 0, r = 0, a = 0;
};

// The horizontal tap lists with the sums of their weights.
struct AcrossTaps {
  explicit AcrossTaps(TapLists lists);
  TapLists lists;
  std::vector<float> sums;
};

// Source row `row` (pixels of `stride` bytes: blue, green, red, and opacity when
// sourceAlpha) into taps.lists.Count() work pixels; line holds sourceWidth pixels of
// scratch.
void HorizontalRow(const uint8_t* row, int stride, bool sourceAlpha, int sourceWidth,
                   const AcrossTaps& taps, Premultiplied* line, Premultiplied* out);

// Destination rows first .. first + count - 1 (32 bits with alpha) from the work rows,
// `width` pixels each.
void VerticalRows(const Premultiplied* work, int width, const TapLists& down, int first,
                  int count, TBitmap& destination);

}  // namespace alpha_passes
