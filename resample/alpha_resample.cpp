/*
 * Resizes a picture in two passes through a float buffer that holds all source rows at the
 * destination's width. Both tap lists are built first, then every row is filtered across before
 * any is filtered down, because a destination row may draw on several work rows.
 */
#include "resample/alpha_resample.h"

#include <vector>

#include "platform/sysutils.h"
#include "resample/alpha_passes.h"
#include "resample/pixel_rows.h"
#include "resample/resample.h"
#include "resample/tap_lists.h"

void ResampleWithAlpha(const TBitmap& Source, TBitmap& Destination, FilterKernel Kernel,
                       float Support) {
  const int sw = Source.Width(), sh = Source.Height();
  if (Source.Empty() || sw < 1 || sh < 1) throw Exception(SSourceTooSmall);
  const int dw = Destination.Width(), dh = Destination.Height();
  Destination.SetPixelFormat(TPixelFormat::pf32bit);
  Destination.SetAlphaFormat(TAlphaFormat::afDefined);
  // An empty destination still takes the 32-bit alpha format set above; only the filtering is
  // skipped.
  if (Destination.Empty() || dw < 1 || dh < 1) return;

  const bool sourceAlpha = Source.HasAlpha();
  const alpha_passes::AcrossTaps across(
      BuildTapLists(ResampleScale(dw, sw), sw, dw, Kernel, Support));
  const TapLists down = BuildTapLists(ResampleScale(dh, sh), sh, dh, Kernel, Support);

  // Horizontal pass: each source row premultiplied, into dw work pixels.
  std::vector<alpha_passes::Premultiplied> work(static_cast<size_t>(dw) * sh);
  // line and scratch hold one row and are reused for each y; scratch is written only when the
  // reader has to convert the source's format.
  std::vector<alpha_passes::Premultiplied> line(static_cast<size_t>(sw));
  std::vector<uint8_t> scratch(static_cast<size_t>(sw) * 4);
  const SourceRowReader reader(Source);
  for (int y = 0; y < sh; ++y) {
    alpha_passes::HorizontalRow(reader.Row(y, scratch.data()), reader.Stride(), sourceAlpha, sw,
                                across, line.data(), work.data() + static_cast<size_t>(y) * dw);
  }
  // Vertical pass, then back from premultiplied colours.
  alpha_passes::VerticalRows(work.data(), dw, down, 0, dh, Destination);
}
