// Helpers of the tests on the platform's bitmaps: bitmaps of a format and size, filled
// from a function, their pixels and stored rows read back, and the test data folder.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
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

// Sets every pixel of the bitmap through its canvas from colour(x, y).
inline void Fill(TBitmap& bitmap, auto colour) {
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) bitmap.Canvas().SetPixel(x, y, colour(x, y));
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

// A file of the test data folder (tests/data), by its path inside it.
inline std::string TestData(const std::string& relative) {
  return std::string(VEXILO_TESTDATA) + "/" + relative;
}
