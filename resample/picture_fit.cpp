/*
 * Finds the centred rectangles for cropping and padding. Both compare the two shapes by
 * cross-multiplying in 64 bits, which avoids division and overflow, then shorten one side and
 * halve the leftover.
 */
#include "resample/picture_fit.h"

#include <algorithm>
#include <cstdint>

#include "platform/dospath.h"

namespace {

// round(a * b / c) for positive numbers, at least 1.
int ScaledSide(int a, int b, int c) {
  // Doubling both parts and adding c rounds to nearest in integers: 100 * 2 / 3 is 403 / 6, giving
  // 67.
  const int64_t value = (static_cast<int64_t>(a) * b * 2 + c) / (static_cast<int64_t>(c) * 2);
  return static_cast<int>(std::max<int64_t>(1, value));
}

}  // namespace

std::optional<PictureFit> PictureFitNamed(std::string_view name) {
  const std::string word = LowerCase(std::string(name));
  if (word == "stretch") return PictureFit::Stretch;
  if (word == "crop") return PictureFit::Crop;
  if (word == "pad") return PictureFit::Pad;
  return std::nullopt;
}

const char* PictureFitName(PictureFit fit) {
  switch (fit) {
    case PictureFit::Crop: return "crop";
    case PictureFit::Pad: return "pad";
    case PictureFit::Stretch: break;
  }
  return "stretch";
}

// For 400x300 to 100x100 the width shrinks to 300 and the result is {50, 0, 350, 300}.
TRect CropRect(int sw, int sh, int dw, int dh) {
  int w = sw, h = sh;
  if (static_cast<int64_t>(sw) * dh > static_cast<int64_t>(sh) * dw)
    w = std::min(sw, ScaledSide(sh, dw, dh));  // wider than the destination: narrower
  else
    h = std::min(sh, ScaledSide(sw, dh, dw));
  const int left = (sw - w) / 2, top = (sh - h) / 2;
  return {left, top, left + w, top + h};
}

// For 400x300 in 100x100 the height becomes 75, with 12 rows above and 13 below.
TRect PadRect(int sw, int sh, int dw, int dh) {
  int w = dw, h = dh;
  if (static_cast<int64_t>(sw) * dh > static_cast<int64_t>(sh) * dw)
    h = std::min(dh, ScaledSide(dw, sh, sw));  // wider than the destination: bands above and below
  else
    w = std::min(dw, ScaledSide(dh, sw, sh));
  const int left = (dw - w) / 2, top = (dh - h) / 2;
  return {left, top, left + w, top + h};
}
