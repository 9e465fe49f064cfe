// The two-pass filtered resampler behind the resize command.
//
// ResampleFiltered fills every pixel of Destination, at the size its caller has
// already given it, from the whole of Source: a horizontal pass from the source into a
// work image as tall as the source and as wide as the destination, then a vertical
// pass from the work image into the destination. Each output pixel is the sum of
// source bytes times the tap weights of tap_lists.h, per channel, in single precision
// rounded after every addition, then clamped to 0..255 and rounded half to even. The
// work image keeps the three channel bytes of every pixel exactly, as a true-colour
// display bitmap would.
//
// Source: any pixel format, only read. Destination: size and pixel format unchanged;
// each pixel is stored as its format holds it (exactly at 24 and 32 bits, the nearest
// colour-table entry at 8 bits or fewer). The work image and the tap lists live only
// for the call.
//
// Raises Exception "Source bitmap too small" for a source with no pixels, before
// anything is touched. A destination with no pixels is left as it is.
#pragma once

#include "platform/graphics.h"
#include "resample/filters.h"

inline constexpr const char* SSourceTooSmall = "Source bitmap too small";

void ResampleFiltered(const TBitmap& Source, TBitmap& Destination, FilterKernel Kernel,
                      float Support);
