#include "imaging/resolution.h"

#include <cmath>

// std::nearbyint rounds in the current mode, which the program never changes from
// round-to-nearest-even.
int32_t PelsPerMetreOfDpi(uint16_t dpi) {
  return static_cast<int32_t>(std::nearbyint(dpi * kPixelsPerMetrePerDpi));
}

int64_t DpiOfPelsPerMetre(int32_t pelsPerMetre) {
  return static_cast<int64_t>(std::nearbyint(pelsPerMetre / kPixelsPerMetrePerDpi));
}

uint16_t DpiOfFileResolution(int32_t pelsPerMetre) {
  const auto dpi = static_cast<int64_t>(std::nearbyint(pelsPerMetre * 0.0254L));
  return static_cast<uint16_t>(static_cast<uint64_t>(dpi) & 0xFFFF);
}
