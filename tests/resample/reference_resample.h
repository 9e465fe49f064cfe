// A plain, slow version of the resampler for comparison with the fast one: taps built
// inline, pixels read and written one at a time through the canvas, a platform bitmap
// as the work image, every channel step in extended precision.
#pragma once

#include <vector>

#include "platform/graphics.h"
#include "resample/filters.h"

// horizontalSums, when given, receives the unclamped red sums of the horizontal pass,
// row by row (source height rows of destination width).
void ReferenceResample(TBitmap& source, TBitmap& destination, FilterKernel kernel,
                       float support, std::vector<float>* horizontalSums = nullptr);
