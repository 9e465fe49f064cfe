// The two passes run on one of two engines that give the same bits: the vector engine
// (sixteen output pixels at a time, fused multiply-adds where channel_sum.h proves
// them exact, its checked step elsewhere, the extended-precision step for the rare
// lane that meets a midpoint) and the portable one (the extended-precision step
// everywhere).
//
// Steps of one call:
//  1. Reject an empty source; leave an empty destination alone.
//  2. Scales of both directions; horizontal tap lists.
//  3. Horizontal pass: source rows -> work planes (one byte plane per channel,
//     destination width by source height), sixteen rows at a time on the vector engine.
//  4. Vertical tap lists; vertical pass: work planes -> destination rows.
// The passes themselves are in resample_passes.h, shared with the resize of a picture
// read in bands.
#include "resample/resample.h"

#include <algorithm>

#include "platform/sysutils.h"
#include "resample/pixel_rows.h"
#include "resample/resample_engine.h"
#include "resample/resample_passes.h"
#include "resample/tap_lists.h"
#include "resample/vector_passes.h"

using namespace resample_passes;

bool VectorEngineAvailable() { return vector_passes::Available(); }

void ResampleFilteredWith(const TBitmap& Source, TBitmap& Destination, FilterKernel Kernel,
                          float Support, ResampleEngine engine) {
  const int destinationWidth = Destination.Width();
  const int destinationHeight = Destination.Height();
  const int sourceWidth = Source.Width();
  const int sourceHeight = Source.Height();
  if (sourceWidth < 1 || sourceHeight < 1 || Source.Empty()) {
    throw Exception(SSourceTooSmall);
  }
  if (destinationWidth < 1 || destinationHeight < 1 || Destination.Empty()) return;
  const bool vector = engine == ResampleEngine::Automatic && VectorEngineAvailable();

  const float xscale = ResampleScale(destinationWidth, sourceWidth);
  const float yscale = ResampleScale(destinationHeight, sourceHeight);

  WorkPlanes work(destinationWidth, sourceHeight);
  {
    const PassTaps horizontal(
        BuildTapLists(xscale, sourceWidth, destinationWidth, Kernel, Support));
    const SourceRowReader reader(Source);
    HorizontalScratch scratch(sourceWidth, vector);
    const int band = vector ? kLanes : sourceHeight;
    for (int y = 0; y < sourceHeight; y += band) {
      HorizontalRows(reader, y, std::min(band, sourceHeight - y), y, horizontal,
                     destinationWidth, work, vector, scratch);
    }
  }
  const PassTaps vertical(BuildTapLists(yscale, sourceHeight, destinationHeight, Kernel, Support));
  VerticalRows(work, vertical, 0, destinationHeight, Destination, vector);
}

void ResampleFiltered(const TBitmap& Source, TBitmap& Destination, FilterKernel Kernel,
                      float Support) {
  ResampleFilteredWith(Source, Destination, Kernel, Support, ResampleEngine::Automatic);
}
