// The resampler for pictures with alpha: every source pixel counts with its opacity, so
// a see-through background lends no colour to the edges of what is drawn on it (no blue,
// black or white fringe), and the opacity itself is filtered like a colour.
//
// Same tap lists as the opaque resampler (tap_lists.h); sums in single precision over
// colours premultiplied by opacity:
//   opacity = sum(w * a) / sum(w)            clamped to 0..1, stored as 0..255
//   colour  = sum(w * a * c) / sum(w * a)    clamped to 0..255; 0 where nothing shows
// Dividing by the weights' sum keeps a fully opaque area fully opaque whatever the
// kernel's sums are when shrinking.
#pragma once

#include "platform/graphics.h"
#include "resample/filters.h"

// Fills Destination, whose size is already set, from the whole of Source (any pixel
// format; opaque where it has no alpha). Destination becomes 32-bit with alpha
// (afDefined). Raises SSourceTooSmall (resample.h) for a source with no pixels.
void ResampleWithAlpha(const TBitmap& Source, TBitmap& Destination, FilterKernel Kernel,
                       float Support);
