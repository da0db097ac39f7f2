/*
 * Converts between packed sRGB and XYZ by way of linear RGB, with one matrix product in each
 * direction.
 */
#include "color/xyz.h"

namespace brisk::color {

Xyz xyzFromLinearRgb(const LinearRgb& linear) {
  const Vector3 xyz = multiply(kSrgbToXyz, linear);
  return {xyz[0], xyz[1], xyz[2]};
}

Xyz xyzFromArgb(Argb argb) {
  return xyzFromLinearRgb(linearRgbFromArgb(argb));
}

Argb argbFromXyz(const Xyz& xyz) {
  return argbFromLinearRgb(multiply(kXyzToSrgb, {xyz.x, xyz.y, xyz.z}));
}

}  // namespace brisk::color
