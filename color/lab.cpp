/*
 * Converts between sRGB colours, L*a*b* and luminance, all through one pair of curve functions.
 * Forward conversions scale XYZ by the D65 white point, bend each ratio with labF and take
 * differences; the way back undoes these steps in reverse order.
 */
#include "color/lab.h"

#include <cmath>

#include "color/linear_rgb.h"
#include "color/xyz.h"

namespace brisk::color {
namespace {

constexpr double kEpsilon = 216.0 / 24389.0;
constexpr double kKappa = 24389.0 / 27.0;

// At kEpsilon both branches give 6/29, the linear one as (8 + 16) / 116, so the curve has no jump
// there.
double labF(double t) {
  return t > kEpsilon ? std::pow(t, 1.0 / 3.0) : (kKappa * t + 16.0) / 116.0;
}

double labInverseF(double ft) {
  const double ft3 = ft * ft * ft;
  return ft3 > kEpsilon ? ft3 : (116.0 * ft - 16.0) / kKappa;
}

}  // namespace

double yFromLstar(double lstar) {
  return 100.0 * labInverseF((lstar + 16.0) / 116.0);
}

double lstarFromY(double y) {
  return labF(y / 100.0) * 116.0 - 16.0;
}

double lstarFromArgb(Argb argb) {
  return 116.0 * labF(xyzFromArgb(argb).y / 100.0) - 16.0;
}

Argb argbFromLstar(double lstar) {
  // Equal linear channels make a grey, so the luminance alone fixes the channel.
  const int channel = delinearized(yFromLstar(lstar));
  return argbFromRgb(channel, channel, channel);
}

Lab labFromArgb(Argb argb) {
  const Xyz xyz = xyzFromArgb(argb);
  const double fx = labF(xyz.x / kWhitePointD65.x);
  const double fy = labF(xyz.y / kWhitePointD65.y);
  const double fz = labF(xyz.z / kWhitePointD65.z);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

Argb argbFromLab(const Lab& lab) {
  const double fy = (lab.l + 16.0) / 116.0;
  const double fx = lab.a / 500.0 + fy;
  const double fz = fy - lab.b / 200.0;
  return argbFromXyz({labInverseF(fx) * kWhitePointD65.x, labInverseF(fy) * kWhitePointD65.y,
                      labInverseF(fz) * kWhitePointD65.z});
}

}  // namespace brisk::color
