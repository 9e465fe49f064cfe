// Which pixels of a picture with transparency are see-through in the logo.
//
// A picture with alpha (a 32-bit TBitmap with TAlphaFormat::afDefined) decides its own
// see-through pixels: those whose opacity is below the threshold. Every other pixel is
// opaque, whatever its colour, so that an opaque blue sky stays in the logo. Pictures
// without alpha keep the colour rule of logo_colours.h (pure blue is see-through).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TBitmap;

// The default threshold, in percent of full opacity.
inline constexpr int kDefaultAlphaThreshold = 50;

// One byte per pixel, rows from the top: 1 see-through, 0 opaque. Empty for a picture
// without alpha.
struct SeeThroughMask {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> seeThrough;

  bool Empty() const { return seeThrough.empty(); }
  bool At(int x, int y) const { return seeThrough[static_cast<size_t>(y) * width + x] != 0; }
  int Count() const;
};

// The pixels whose alpha is below thresholdPercent (0..100, clamped) of 255: at 0 none,
// at 100 every pixel that is not fully opaque. Empty when the picture has no alpha.
SeeThroughMask SeeThroughMaskOf(const TBitmap& picture, int thresholdPercent);

// A 24-bit copy of picture for the colour reduction: opaque pixels keep their colour;
// see-through ones take the average of their nearest opaque neighbours, growing inward
// ring by ring, so that dithering near an edge sees the edge's own colours and no
// background colour. All black when no pixel is opaque.
void FlattenForLogo(const TBitmap& picture, const SeeThroughMask& mask, TBitmap& flat);
