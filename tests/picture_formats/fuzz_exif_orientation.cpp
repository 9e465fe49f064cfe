// Fuzz target: arbitrary bytes as a JPEG's APP1 block. The orientation is always one of
// the eight, and turning a small picture by it keeps its pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "picture_formats/exif_orientation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int orientation = ExifOrientation(std::span<const uint8_t>(data, size));
  if (orientation < 1 || orientation > 8) std::abort();
  TBitmap bitmap;
  bitmap.SetPixelFormat(TPixelFormat::pf32bit);
  bitmap.SetWidth(3);
  bitmap.SetHeight(2);
  ApplyOrientation(bitmap, orientation);
  const bool quarter = OrientationTurnsQuarter(orientation);
  if (bitmap.Width() != (quarter ? 2 : 3) || bitmap.Height() != (quarter ? 3 : 2)) std::abort();
  return 0;
}
