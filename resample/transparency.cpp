/*
 * Works in place on the fourth byte of 32-bit pixels and on the picture's alpha format, which
 * decides whether that byte counts.
 */
#include "resample/transparency.h"

#include "platform/graphics.h"

int MakeKeyColourSeeThrough(TBitmap& picture, uint8_t red, uint8_t green, uint8_t blue) {
  if (picture.Empty()) return 0;
  const bool hadAlpha = picture.HasAlpha();
  // Existing alpha is kept; otherwise every pixel starts opaque, so only matches become
  // see-through.
  if (!hadAlpha) {
    picture.SetPixelFormat(TPixelFormat::pf32bit);
    for (int y = 0; y < picture.Height(); ++y) {
      uint8_t* row = picture.ScanLine(y);
      for (int x = 0; x < picture.Width(); ++x) row[4 * x + 3] = 255;
    }
    picture.SetAlphaFormat(TAlphaFormat::afDefined);
  }
  int matched = 0;
  for (int y = 0; y < picture.Height(); ++y) {
    uint8_t* row = picture.ScanLine(y);
    for (int x = 0; x < picture.Width(); ++x) {
      uint8_t* pixel = row + 4 * x;
      // Colour bytes stay, and pixels already see-through count as matches.
      if (pixel[0] == blue && pixel[1] == green && pixel[2] == red) {
        pixel[3] = 0;
        ++matched;
      }
    }
  }
  return matched;
}

void DropOpaqueAlpha(TBitmap& picture) {
  if (!picture.HasAlpha()) return;
  for (int y = 0; y < picture.Height(); ++y) {
    const uint8_t* row = picture.ScanLine(y);
    // One pixel below 255 keeps the alpha.
    for (int x = 0; x < picture.Width(); ++x)
      if (row[4 * x + 3] != 255) return;
  }
  picture.SetAlphaFormat(TAlphaFormat::afIgnored);
}
