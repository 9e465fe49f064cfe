// Small helpers shared by the platform picture tests.
#pragma once

#include <string>

#include "platform/graphics.h"

namespace testing {

// Sets every pixel of the bitmap through its canvas from colour(x, y).
template <typename ColourOf>
void Fill(TBitmap& bitmap, ColourOf colour) {
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) bitmap.Canvas().SetPixel(x, y, colour(x, y));
}

inline std::string TestData(const std::string& relative) {
  return std::string(VEXILO_TESTDATA) + "/" + relative;
}

}  // namespace testing
