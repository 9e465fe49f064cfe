/*
 * Quantises the light to a table step before applying the gamma curve.
 */
#include "ingame/light_table.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLastStep = 1023;

}  // namespace

int LightLevel(double light, double gamma, double lightGamma) {
  // Light 0.5 gives step 511, then level 127 at equal gammas.
  const int step = static_cast<int>(std::trunc(kLastStep * std::clamp(light, 0.0, 1.0)));
  const double level =
      std::trunc(255.0 * std::pow(static_cast<double>(step) / kLastStep, lightGamma / gamma));
  return std::clamp(static_cast<int>(level), 0, 255);
}
