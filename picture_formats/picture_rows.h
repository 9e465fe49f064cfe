// A picture handed over in bands of rows as its file is read, for a reader that needs
// each row once and never the whole picture (a resize to a small logo).
#pragma once

#include <string>

#include "platform/graphics.h"

// Rows per band: as many as the resampler's vector engine filters at once.
inline constexpr int kPictureBandRows = 16;

// Receives the bands of one picture. The reader fills a band the sink lends it, then
// hands it back; the bands cover the picture's rows once each, in the file's order
// (from the top, or from the bottom for a bottom-up BMP).
class PictureRowSink {
 public:
  virtual ~PictureRowSink() = default;
  // Once, before any band: the picture's size and a band of its format, which is the
  // format of the whole picture as LoadPictureFile reads it (pixel format, colour
  // table, masks, resolution, alpha format), kPictureBandRows rows of the picture's
  // width (fewer for a shorter picture).
  virtual void Begin(int width, int height, const TBitmap& format) = 0;
  // A band to fill, of the format given to Begin.
  virtual TBitmap& Band() = 0;
  // The band last lent holds picture rows first .. first + count - 1 (from the top) in
  // its rows 0 .. count - 1.
  virtual void BandRead(int first, int count) = 0;
};

// Reads a picture file into sink band by band, where its format has such a reading: a
// PNG that is not interlaced, and a BMP without an alpha mask (run-length ones too). Returns false, having passed nothing to sink, for any other file: LoadPictureFile
// reads it whole. A damaged file raises what LoadPictureFile raises for it, possibly
// after some bands.
bool ReadPictureRows(const std::string& fileName, PictureRowSink& sink);
