#include "colour/image_transform.h"

#include <algorithm>

#include "imaging/dib_graphic.h"
#include "platform/sysutils.h"

void TImageTransform::Apply(TDibGraphic& image) {
  TDibGraphic result;  // freed on every way out
  ApplyOnDest(image, result);
  image.Assign(&result);
}

void TImageTransform::ApplyOnDest(const TDibGraphic& /*source*/, TDibGraphic& /*dest*/) {
  throw EVazodereError(
      Format("Method %s not implemented for %s class", {"\"ApplyOnDest\"", ClassName()}));
}

uint8_t TImageTransform::ReportProgress(int position, int minimum, int maximum) {
  if (!OnProgress) return 0;
  int64_t percent;
  if (maximum == minimum) {
    percent = position >= maximum ? 100 : 0;
  } else {
    percent = (int64_t{position} - minimum) * 100 / (int64_t{maximum} - minimum);
    percent = std::clamp<int64_t>(percent, 0, 100);
  }
  const auto result = static_cast<uint8_t>(percent);
  if (result != LastPercent) OnProgress(*this, result);
  LastPercent = result;
  return result;
}
