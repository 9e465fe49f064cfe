/*
 * Supplies what the transforms share: in-place work by way of a temporary image, a class name for
 * messages, and progress reports filtered through LastPercent. A derived class has to override
 * ApplyOnDest or Apply, since the base pair ends in an exception.
 */
#include "colour/image_transform.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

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

std::string TImageTransform::ClassName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // The demangler allocates the name with malloc, hence std::free as the deleter. When demangling
  // fails, the mangled name is returned instead.
  const std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

uint8_t TImageTransform::ReportProgress(int position, int minimum, int maximum) {
  if (!OnProgress) return 0;
  int64_t percent;
  if (maximum == minimum) {
    percent = position >= maximum ? 100 : 0;
  } else {
    // The 64-bit operands keep the subtractions and the product from overflowing int. Position 1
    // of 0..3 gives 100 / 3 = 33.
    percent = (int64_t{position} - minimum) * 100 / (int64_t{maximum} - minimum);
    percent = std::clamp<int64_t>(percent, 0, 100);
  }
  const auto result = static_cast<uint8_t>(percent);
  if (result != LastPercent) OnProgress(*this, result);
  LastPercent = result;
  return result;
}
