// What the software GDI shares with the picture classes of the platform and nothing
// else: making bitmaps of a given format, and the row converter behind every blit.
//
// Colours inside the converter are packed as 0x00RRGGBB (blue in the low byte, the
// memory order of a 32-bit pixel); the platform colour value (red in the low byte)
// appears only at GetPixel/SetPixel and the Read/WriteBitmapPixel pair.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi.h"
#include "platform/packed_pixels.h"
#include "platform/pixel_memory.h"

namespace gdi {

// Pixel memory a bitmap may hold at most: larger pictures are refused as "too big for
// this machine" rather than half-allocated.
inline constexpr int64_t kMaxPixelBytes = int64_t{1} << 30;

// Bytes of pixel memory for width x height at bitCount, or -1 when a side is below 1,
// the product overflows or it exceeds kMaxPixelBytes.
int64_t PixelBytes(int64_t width, int64_t height, int bitCount);

// A new bitmap with zero-filled pixels (black for the true-colour formats, index 0 for
// indexed ones), or nullptr when the size is refused or memory cannot be had.
// colors is the colour table (indexed formats; kept as given for deeper ones); masks
// may be null (default masks). zeroed false leaves the pixels undefined.
HBITMAP NewBitmap(int width, int height, int bitCount, bool isDib,
                  const std::vector<RGBQUAD>& colors, const uint32_t* masks,
                  bool zeroed = true);

// The colour table of a monochrome bitmap: black, white.
const std::vector<RGBQUAD>& MonochromeColors();

// Rows of a device-independent picture, wherever they live (a GDI bitmap, or bits
// handed to StretchDIBits). Row(y) counts y from the top.
struct PixelSource {
  int width = 0;
  int height = 0;
  bool topDown = false;
  int bitCount = 0;
  int64_t rowSize = 0;
  const uint8_t* bits = nullptr;
  const RGBQUAD* colors = nullptr;
  int colorCount = 0;
  uint32_t masks[3] = {0, 0, 0};  // effective masks for 16/32 bits (never all 0)

  const uint8_t* Row(int y) const {
    return bits + static_cast<size_t>(topDown ? y : height - 1 - y) * rowSize;
  }
};
PixelSource SourceOf(const GdiBitmap& bitmap);

// Copies a width x height block from source (left, top from the top) to target at
// (x, y from the top), converting the colours; the caller has clipped both rectangles.
void CopyBlock(const PixelSource& source, int left, int top, GdiBitmap& target, int x,
               int y, int width, int height);

// Nearest-pixel stretch of the source rectangle onto the target rectangle (y from the
// top in both), clipped to both pictures. Returns the target rows drawn.
int StretchBlock(const PixelSource& source, int srcLeft, int srcTop, int srcWidth,
                 int srcHeight, GdiBitmap& target, int x, int y, int width, int height);

// Fills a rectangle (clipped to the bitmap) with one colour (0x00RRGGBB), as the
// bitmap's format holds it.
void FillBlock(GdiBitmap& bitmap, int x, int y, int width, int height, uint32_t rgb);

// Platform colour value (red low) <-> 0x00RRGGBB.
inline uint32_t RgbOfColorRef(uint32_t color) {
  return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}
inline uint32_t ColorRefOfRgb(uint32_t rgb) { return RgbOfColorRef(rgb); }

}  // namespace gdi
