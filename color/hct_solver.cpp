#include "color/hct_solver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "color/angles.h"
#include "color/lab.h"
#include "color/linear_rgb.h"
#include "color/viewing_conditions.h"

namespace brisk::color {
namespace {

// The solver works in linear RGB scaled so that the CAM16 adaptation is a plain power law on each
// component: "scaled discount" = fl/100 · rgbD · M16 · sRGB-to-XYZ · linear RGB.
struct SolverConstants {
  Matrix3 scaledDiscountFromLinearRgb{};
  Matrix3 linearRgbFromScaledDiscount{};
  // Linear values (0–100) where an 8-bit channel rounds up to the next code: plane i lies between
  // codes i and i + 1.
  std::array<double, 255> criticalPlanes{};
  double tInnerCoefficient = 0.0;
  double nc = 0.0;
  double ncb = 0.0;
  double nbb = 0.0;
  double aw = 0.0;
  double jExponent = 0.0;
};

const SolverConstants& constants() {
  static const SolverConstants solver = [] {
    const ViewingConditions& conditions = ViewingConditions::standard();
    SolverConstants result;
    Matrix3 discount = multiplyMatrices(kXyzToCam16Rgb, kSrgbToXyz);
    for (int row = 0; row < 3; ++row) {
      for (double& value : discount[row]) value *= conditions.rgbD[row] * conditions.fl / 100.0;
    }
    result.scaledDiscountFromLinearRgb = discount;
    result.linearRgbFromScaledDiscount = inverse(discount);
    for (int i = 0; i < 255; ++i) {
      const double encoded = (i + 0.5) / 255.0;
      result.criticalPlanes[i] =
          encoded <= 0.040449936 ? encoded / 12.92 * 100.0 : std::pow((encoded + 0.055) / 1.055, 2.4) * 100.0;
    }
    result.tInnerCoefficient = 1.0 / std::pow(1.64 - std::pow(0.29, conditions.n), 0.73);
    result.nc = conditions.nc;
    result.ncb = conditions.ncb;
    result.nbb = conditions.nbb;
    result.aw = conditions.aw;
    result.jExponent = 1.0 / conditions.c / conditions.z;
    return result;
  }();
  return solver;
}

constexpr Vector3 kYFromLinearRgb = {0.2126, 0.7152, 0.0722};
constexpr Vector3 kNoPoint = {-1.0, -1.0, -1.0};

double signum(double x) {
  return x < 0.0 ? -1.0 : x > 0.0 ? 1.0 : 0.0;
}

double sanitizeRadians(double angle) {
  return std::fmod(angle + std::numbers::pi * 8.0, std::numbers::pi * 2.0);
}

double chromaticAdaptation(double component) {
  const double af = std::pow(std::abs(component), 0.42);
  return signum(component) * 400.0 * af / (af + 27.13);
}

double inverseChromaticAdaptation(double adapted) {
  const double magnitude = std::abs(adapted);
  const double base = std::max(0.0, 27.13 * magnitude / (400.0 - magnitude));
  return signum(adapted) * std::pow(base, 1.0 / 0.42);
}

// CAM16 hue in radians, (−π, π], of a linear RGB point.
double hueOf(const LinearRgb& linear) {
  const Vector3 scaled = multiply(constants().scaledDiscountFromLinearRgb, linear);
  const double rA = chromaticAdaptation(scaled[0]);
  const double gA = chromaticAdaptation(scaled[1]);
  const double bA = chromaticAdaptation(scaled[2]);
  const double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
  const double b = (rA + gA - 2.0 * bA) / 9.0;
  return std::atan2(b, a);
}

// True when going anticlockwise from a, b comes before c.
bool areInCyclicOrder(double a, double b, double c) {
  return sanitizeRadians(b - a) < sanitizeRadians(c - a);
}

LinearRgb lerpPoint(const LinearRgb& source, double t, const LinearRgb& target) {
  return {source[0] + (target[0] - source[0]) * t, source[1] + (target[1] - source[1]) * t,
          source[2] + (target[2] - source[2]) * t};
}

// The point on segment source–target whose `axis` component equals `coordinate`.
LinearRgb setCoordinate(const LinearRgb& source, double coordinate, const LinearRgb& target, int axis) {
  const double t = (coordinate - source[axis]) / (target[axis] - source[axis]);
  return lerpPoint(source, t, target);
}

bool isBounded(double x) {
  return 0.0 <= x && x <= 100.0;
}

// The n-th (0–11) crossing of the plane of luminance y with an edge of the RGB cube, or kNoPoint when
// that edge does not meet the plane. Each group of four edges runs parallel to one axis.
LinearRgb nthVertex(double y, int n) {
  const auto [kR, kG, kB] = kYFromLinearRgb;
  const double coordA = n % 4 <= 1 ? 0.0 : 100.0;
  const double coordB = n % 2 == 0 ? 0.0 : 100.0;
  if (n < 4) {
    const double r = (y - coordA * kG - coordB * kB) / kR;
    return isBounded(r) ? LinearRgb{r, coordA, coordB} : kNoPoint;
  }
  if (n < 8) {
    const double g = (y - coordB * kR - coordA * kB) / kG;
    return isBounded(g) ? LinearRgb{coordB, g, coordA} : kNoPoint;
  }
  const double b = (y - coordA * kR - coordB * kG) / kB;
  return isBounded(b) ? LinearRgb{coordA, coordB, b} : kNoPoint;
}

struct Segment {
  LinearRgb left;
  LinearRgb right;
};

// The side of the constant-luminance polygon whose end hues bracket the target hue.
Segment bisectToSegment(double y, double targetHue) {
  Segment segment{kNoPoint, kNoPoint};
  double leftHue = 0.0;
  double rightHue = 0.0;
  bool initialized = false;
  bool uncut = true;
  for (int n = 0; n < 12; ++n) {
    const LinearRgb mid = nthVertex(y, n);
    if (mid[0] < 0.0) continue;
    const double midHue = hueOf(mid);
    if (!initialized) {
      segment = {mid, mid};
      leftHue = rightHue = midHue;
      initialized = true;
      continue;
    }
    if (uncut || areInCyclicOrder(leftHue, midHue, rightHue)) {
      uncut = false;
      if (areInCyclicOrder(leftHue, targetHue, midHue)) {
        segment.right = mid;
        rightHue = midHue;
      } else {
        segment.left = mid;
        leftHue = midHue;
      }
    }
  }
  return segment;
}

int criticalPlaneBelow(double x) {
  return static_cast<int>(std::floor(x - 0.5));
}
int criticalPlaneAbove(double x) {
  return static_cast<int>(std::ceil(x - 0.5));
}

// The most chromatic linear RGB of luminance y and the target hue, found on the gamut boundary to
// within one 8-bit step on every axis.
LinearRgb bisectToLimit(double y, double targetHue) {
  auto [left, right] = bisectToSegment(y, targetHue);
  double leftHue = hueOf(left);
  for (int axis = 0; axis < 3; ++axis) {
    if (left[axis] == right[axis]) continue;
    int lPlane = 0;
    int rPlane = 0;
    if (left[axis] < right[axis]) {
      lPlane = criticalPlaneBelow(delinearizedExact(left[axis]));
      rPlane = criticalPlaneAbove(delinearizedExact(right[axis]));
    } else {
      lPlane = criticalPlaneAbove(delinearizedExact(left[axis]));
      rPlane = criticalPlaneBelow(delinearizedExact(right[axis]));
    }
    for (int i = 0; i < 8 && std::abs(rPlane - lPlane) > 1; ++i) {
      const int mPlane = static_cast<int>(std::floor((lPlane + rPlane) / 2.0));
      const LinearRgb mid = setCoordinate(left, constants().criticalPlanes[mPlane], right, axis);
      const double midHue = hueOf(mid);
      if (areInCyclicOrder(leftHue, targetHue, midHue)) {
        right = mid;
        rPlane = mPlane;
      } else {
        left = mid;
        leftHue = midHue;
        lPlane = mPlane;
      }
    }
  }
  return {(left[0] + right[0]) / 2.0, (left[1] + right[1]) / 2.0, (left[2] + right[2]) / 2.0};
}

// The colour with exactly the requested chroma, or 0 when it lies outside sRGB. Newton's method on
// luminance as a function of J, taking 2·Y(J)/J as the derivative.
Argb findResultByJ(double hueRadians, double chroma, double y) {
  const SolverConstants& solver = constants();
  double j = std::sqrt(y) * 11.0;
  const double eHue = 0.25 * (std::cos(hueRadians + 2.0) + 3.8);
  const double p1 = eHue * (50000.0 / 13.0) * solver.nc * solver.ncb;
  const double hSin = std::sin(hueRadians);
  const double hCos = std::cos(hueRadians);
  for (int round = 0; round < 5; ++round) {
    const double jNormalized = j / 100.0;
    const double alpha = chroma == 0.0 || j == 0.0 ? 0.0 : chroma / std::sqrt(jNormalized);
    const double t = std::pow(alpha * solver.tInnerCoefficient, 1.0 / 0.9);
    const double achromatic = solver.aw * std::pow(jNormalized, solver.jExponent);
    const double p2 = achromatic / solver.nbb;
    const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hCos + 108.0 * t * hSin);
    const double a = gamma * hCos;
    const double b = gamma * hSin;
    const double rA = (460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0;
    const double gA = (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0;
    const double bA = (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0;
    const LinearRgb linear = multiply(
        solver.linearRgbFromScaledDiscount,
        {inverseChromaticAdaptation(rA), inverseChromaticAdaptation(gA), inverseChromaticAdaptation(bA)});
    if (linear[0] < 0.0 || linear[1] < 0.0 || linear[2] < 0.0) return 0;
    const double fnj =
        kYFromLinearRgb[0] * linear[0] + kYFromLinearRgb[1] * linear[1] + kYFromLinearRgb[2] * linear[2];
    if (fnj <= 0.0) return 0;
    if (round == 4 || std::abs(fnj - y) < 0.002) {
      if (linear[0] > 100.01 || linear[1] > 100.01 || linear[2] > 100.01) return 0;
      return argbFromLinearRgb(linear);
    }
    j = j - (fnj - y) * j / (2.0 * fnj);
  }
  return 0;
}

}  // namespace

Argb solveHct(double hue, double chroma, double tone) {
  if (chroma < 0.0001 || tone < 0.0001 || tone > 99.9999) return argbFromLstar(tone);
  const double hueRadians = radiansFromDegrees(sanitizeDegrees(hue));
  const double y = yFromLstar(tone);
  if (const Argb exact = findResultByJ(hueRadians, chroma, y); exact != 0) return exact;
  return argbFromLinearRgb(bisectToLimit(y, hueRadians));
}

}  // namespace brisk::color
