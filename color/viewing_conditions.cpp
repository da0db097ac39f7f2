/*
 * Derives the CAM16 parameters of a viewing environment once, so that colour conversions can reuse
 * them. The steps build on each other: adaptation gains and the luminance factor come first, and
 * the white point's achromatic response, which needs both, comes last.
 */
#include "color/viewing_conditions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "color/angles.h"
#include "color/lab.h"

namespace brisk::color {

ViewingConditions ViewingConditions::make(const Xyz& whitePoint, double adaptingLuminance,
                                          double backgroundLstar, double surround,
                                          bool discountingIlluminant) {
  // A pure black background is non-physical and would make every response infinite.
  backgroundLstar = std::max(0.1, backgroundLstar);
  const Vector3 white = multiply(kXyzToCam16Rgb, {whitePoint.x, whitePoint.y, whitePoint.z});

  const double f = 0.8 + surround / 10.0;
  // Surround 0, 1 and 2 give f of 0.8, 0.9 and 1.0, and c of 0.525, 0.59 and 0.69; the two
  // segments meet at 0.59.
  const double c = f >= 0.9 ? lerp(0.59, 0.69, (f - 0.9) * 10.0) : lerp(0.525, 0.59, (f - 0.8) * 10.0);
  double d =
      discountingIlluminant ? 1.0 : f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0));
  // At 1 the gains below fully cancel the white point's tint, at 0 they are all 1. The standard
  // conditions give about 0.845.
  d = std::clamp(d, 0.0, 1.0);

  ViewingConditions conditions;
  conditions.nc = f;
  conditions.c = c;
  for (int i = 0; i < 3; ++i) conditions.rgbD[i] = d * (100.0 / white[i]) + 1.0 - d;

  const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
  const double k4 = k * k * k * k;
  const double k4F = 1.0 - k4;
  conditions.fl = k4 * adaptingLuminance + 0.1 * k4F * k4F * std::cbrt(5.0 * adaptingLuminance);
  conditions.flRoot = std::pow(conditions.fl, 0.25);
  conditions.n = yFromLstar(backgroundLstar) / whitePoint.y;
  conditions.z = 1.48 + std::sqrt(conditions.n);
  conditions.nbb = 0.725 / std::pow(conditions.n, 0.2);
  conditions.ncb = conditions.nbb;

  Vector3 adapted{};
  for (int i = 0; i < 3; ++i) {
    // The compressed response stays below 400 however bright the input.
    const double factor = std::pow(conditions.fl * conditions.rgbD[i] * white[i] / 100.0, 0.42);
    adapted[i] = 400.0 * factor / (factor + 27.13);
  }
  conditions.aw = (2.0 * adapted[0] + adapted[1] + 0.05 * adapted[2]) * conditions.nbb;
  return conditions;
}

const ViewingConditions& ViewingConditions::standard() {
  // Built on the first call and shared afterwards; C++ makes this initialisation safe across
  // threads.
  static const ViewingConditions conditions =
      make(kWhitePointD65, 200.0 / std::numbers::pi * yFromLstar(50.0) / 100.0, 50.0, 2.0, false);
  return conditions;
}

}  // namespace brisk::color
