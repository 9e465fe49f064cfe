#include "resample/tap_lists.h"

#include <cmath>
#include <limits>

#include "platform/sysutils.h"

namespace {

using Extended = long double;

float single(Extended value) { return static_cast<float>(value); }

// Floor or Ceil of an extended value into a 32-bit integer; out of range is the
// platform's invalid operation.
int32_t ToInt32(Extended value) {
  if (!(value >= std::numeric_limits<int32_t>::min() &&
        value <= std::numeric_limits<int32_t>::max())) {
    throw EInvalidOp(SInvalidOp);
  }
  return static_cast<int32_t>(value);
}

float Divide(Extended dividend, Extended divisor) {
  if (divisor == 0) throw EZeroDivide(SZeroDivide);
  return single(dividend / divisor);
}

// Reflects a candidate into the line (one reflection, about pixel 0 on the left and
// about the edge on the right), then clamps what is still outside to the nearest end.
int32_t Mirror(int64_t j, int32_t length) {
  if (j < 0) {
    j = -j;
  } else if (j >= length) {
    j = 2 * static_cast<int64_t>(length) - 1 - j;
  }
  if (j < 0) return 0;
  if (j >= length) return length - 1;
  return static_cast<int32_t>(j);
}

}  // namespace

float ResampleScale(int destinationLength, int sourceLength) {
  if (sourceLength == 1 || destinationLength == 1) {
    return Divide(destinationLength, sourceLength);
  }
  return Divide(static_cast<Extended>(destinationLength) - 1,
                static_cast<Extended>(sourceLength) - 1);
}

TapLists BuildTapLists(float scale, int inputLength, int outputLength, FilterKernel kernel,
                       float support) {
  const bool shrinking = scale < 1.0f;
  float reach = support;
  float stretch = 1.0f;  // f: how far the kernel is stretched when shrinking
  if (shrinking) {
    reach = Divide(support, scale);
    stretch = Divide(1, scale);
  }

  TapLists lists;
  lists.starts_.reserve(static_cast<size_t>(outputLength > 0 ? outputLength : 0) + 1);
  for (int i = 0; i < outputLength; ++i) {
    const float centre = Divide(i, scale);
    const int32_t first = ToInt32(std::floor(static_cast<Extended>(centre) - reach));
    const int32_t last = ToInt32(std::ceil(static_cast<Extended>(centre) + reach));
    for (int64_t j = first; j <= last; ++j) {
      const Extended offset = static_cast<Extended>(centre) - static_cast<Extended>(j);
      float weight;
      if (shrinking) {
        const float argument = single(offset / stretch);
        weight = single(static_cast<Extended>(kernel(argument)) / stretch);
      } else {
        weight = kernel(single(offset));
      }
      if (weight == 0.0f) continue;
      if (!std::isfinite(weight)) throw EInvalidOp(SInvalidOp);
      lists.taps_.push_back({Mirror(j, inputLength), weight});
    }
    const int32_t start = lists.starts_.back();
    const int32_t count = static_cast<int32_t>(lists.taps_.size()) - start;
    if (count > lists.maxTaps_) lists.maxTaps_ = count;
    lists.starts_.push_back(static_cast<int32_t>(lists.taps_.size()));
  }
  return lists;
}
