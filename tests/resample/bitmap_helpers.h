// Small helpers of the resampler tests: bitmaps of a format and size, their pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/graphics.h"

inline std::unique_ptr<TBitmap> MakeBitmap(int width, int height,
                                           TPixelFormat format = TPixelFormat::pf24bit) {
  auto bitmap = std::make_unique<TBitmap>();
  if (format != TPixelFormat::pfDevice) bitmap->SetPixelFormat(format);
  bitmap->SetHeight(height);
  bitmap->SetWidth(width);
  return bitmap;
}

inline void Fill(TBitmap& bitmap, auto colorAt) {
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) bitmap.Canvas().SetPixel(x, y, colorAt(x, y));
  }
}

inline TColor Grey(uint8_t v) { return RGBColor(v, v, v); }

inline void FillRandom(TBitmap& bitmap, std::mt19937& random) {
  Fill(bitmap, [&](int, int) {
    const uint32_t v = random();
    return RGBColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
  });
}

// Every pixel as the canvas reads it, row by row.
inline std::vector<uint32_t> Pixels(TBitmap& bitmap) {
  std::vector<uint32_t> out;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) out.push_back(ColorValue(bitmap.Canvas().Pixel(x, y)));
  }
  return out;
}

// The stored bytes of every row, padding excluded.
inline std::vector<uint8_t> StoredRows(const TBitmap& bitmap) {
  std::vector<uint8_t> out;
  const size_t used = (static_cast<size_t>(bitmap.Width()) * bitmap.BitCount() + 7) / 8;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* row = bitmap.ScanLine(y);
    out.insert(out.end(), row, row + used);
  }
  return out;
}
