// Choice of the code that runs the resampler's passes, for tests and benchmarks. Every
// engine gives the same bits; they differ only in speed.
#pragma once

#include "platform/graphics.h"
#include "resample/filters.h"

enum class ResampleEngine {
  Automatic,  // the vector engine where the processor has it, else the portable one
  Portable,   // plain per-pixel extended-precision arithmetic
};

void ResampleFilteredWith(const TBitmap& Source, TBitmap& Destination, FilterKernel Kernel,
                          float Support, ResampleEngine engine);

// True when this processor runs the vector engine (AVX2 with fused multiply-add).
bool VectorEngineAvailable();
