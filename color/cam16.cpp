/*
 * Converts colours to CAM16 appearance values and back. The forward path goes from ARGB through
 * XYZ, cone responses and compressed responses to two opponent axes, from which hue, lightness and
 * chroma follow; xyz() runs these steps in reverse. The reverse reads just hue, chroma and j, so
 * changing q, m or s has no effect on the colour it gives. Both directions need the same viewing
 * conditions for a round trip to return to the starting colour.
 */
#include "color/cam16.h"

#include <algorithm>
#include <cmath>

#include "color/angles.h"

namespace brisk::color {
namespace {

double signum(double x) {
  return x < 0.0 ? -1.0 : x > 0.0 ? 1.0 : 0.0;
}

// CAM16's chroma scale depends on the background through this factor.
double chromaBackgroundFactor(const ViewingConditions& conditions) {
  return std::pow(1.64 - std::pow(0.29, conditions.n), 0.73);
}

double eccentricity(double hueRadians) {
  return 0.25 * (std::cos(hueRadians + 2.0) + 3.8);
}

}  // namespace

Cam16 Cam16::fromArgb(Argb argb, const ViewingConditions& conditions) {
  return fromXyz(xyzFromArgb(argb), conditions);
}

Cam16 Cam16::fromXyz(const Xyz& xyz, const ViewingConditions& conditions) {
  const Vector3 cone = multiply(kXyzToCam16Rgb, {xyz.x, xyz.y, xyz.z});
  Vector3 adapted{};
  for (int i = 0; i < 3; ++i) {
    const double discounted = conditions.rgbD[i] * cone[i];
    // The power is taken of the magnitude and the sign is put back on the next line, because
    // std::pow returns NaN for a negative base with a fractional exponent.
    const double factor = std::pow(conditions.fl * std::abs(discounted) / 100.0, 0.42);
    adapted[i] = signum(discounted) * 400.0 * factor / (factor + 27.13);
  }
  const auto [rA, gA, bA] = adapted;
  const double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
  const double b = (rA + gA - 2.0 * bA) / 9.0;
  const double u = (20.0 * rA + 20.0 * gA + 21.0 * bA) / 20.0;
  const double p2 = (40.0 * rA + 20.0 * gA + bA) / 20.0;

  const double degrees = degreesFromRadians(std::atan2(b, a));
  // atan2 gives -180 to 180 degrees, so -30 becomes 330.
  const double hue = degrees < 0.0 ? degrees + 360.0 : degrees >= 360.0 ? degrees - 360.0 : degrees;

  const double achromatic = p2 * conditions.nbb;
  const double j = 100.0 * std::pow(achromatic / conditions.aw, conditions.c * conditions.z);
  const double q = 4.0 / conditions.c * std::sqrt(j / 100.0) * (conditions.aw + 4.0) * conditions.flRoot;

  // The cosine in eccentricity() repeats every 360 degrees, so this shift leaves its value
  // unchanged apart from rounding, and xyz() can pass the plain hue.
  const double huePrime = hue < 20.14 ? hue + 360.0 : hue;
  const double p1 =
      50000.0 / 13.0 * eccentricity(radiansFromDegrees(huePrime)) * conditions.nc * conditions.ncb;
  const double t = p1 * std::hypot(a, b) / (u + 0.305);
  const double alpha = chromaBackgroundFactor(conditions) * std::pow(t, 0.9);
  const double chroma = alpha * std::sqrt(j / 100.0);
  const double m = chroma * conditions.flRoot;
  const double s = 50.0 * std::sqrt(alpha * conditions.c / (conditions.aw + 4.0));
  return {hue, chroma, j, q, m, s};
}

Cam16 Cam16::fromJch(double j, double chroma, double hue, const ViewingConditions& conditions) {
  const double q = 4.0 / conditions.c * std::sqrt(j / 100.0) * (conditions.aw + 4.0) * conditions.flRoot;
  const double m = chroma * conditions.flRoot;
  const double alpha = chroma / std::sqrt(j / 100.0);
  const double s = 50.0 * std::sqrt(alpha * conditions.c / (conditions.aw + 4.0));
  return {hue, chroma, j, q, m, s};
}

Xyz Cam16::xyz(const ViewingConditions& conditions) const {
  // A zero j would make the division below it one by zero. With alpha at 0, t, a and b become 0
  // too, which yields a neutral colour.
  const double alpha = chroma == 0.0 || j == 0.0 ? 0.0 : chroma / std::sqrt(j / 100.0);
  const double t = std::pow(alpha / chromaBackgroundFactor(conditions), 1.0 / 0.9);
  const double hueRadians = radiansFromDegrees(hue);
  const double achromatic = conditions.aw * std::pow(j / 100.0, 1.0 / conditions.c / conditions.z);
  const double p1 = eccentricity(hueRadians) * (50000.0 / 13.0) * conditions.nc * conditions.ncb;
  const double p2 = achromatic / conditions.nbb;
  const double hSin = std::sin(hueRadians);
  const double hCos = std::cos(hueRadians);
  const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hCos + 108.0 * t * hSin);
  const double a = gamma * hCos;
  const double b = gamma * hSin;
  const Vector3 adapted = {(460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0,
                           (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0,
                           (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0};
  Vector3 cone{};
  for (int i = 0; i < 3; ++i) {
    // Solves adapted = 400f / (f + 27.13) for f: a magnitude of 200 gives f = 27.13. Past 400 the
    // quotient turns negative, and the floor at 0 keeps std::pow from returning NaN.
    const double base = std::max(0.0, 27.13 * std::abs(adapted[i]) / (400.0 - std::abs(adapted[i])));
    cone[i] = signum(adapted[i]) * (100.0 / conditions.fl) * std::pow(base, 1.0 / 0.42) / conditions.rgbD[i];
  }
  const Vector3 result = multiply(kCam16RgbToXyz, cone);
  return {result[0], result[1], result[2]};
}

Argb Cam16::argb(const ViewingConditions& conditions) const {
  return argbFromXyz(xyz(conditions));
}

}  // namespace brisk::color
