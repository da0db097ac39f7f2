#include "color/contrast.h"

#include <algorithm>
#include <cmath>

#include "color/lab.h"

namespace brisk::color {
namespace {

// A ratio this close below the target still counts: the luminance formula cannot hit it exactly.
constexpr double kRatioEpsilon = 0.04;
// Rounding to 8-bit sRGB can move L* by about this much, so answers step this far away from the
// background.
constexpr double kGamutMapTolerance = 0.4;

double ratioOfYs(double y1, double y2) {
  const double lighterY = std::max(y1, y2);
  const double darkerY = lighterY == y2 ? y1 : y2;
  return (lighterY + 5.0) / (darkerY + 5.0);
}

}  // namespace

double ratioOfTones(double toneA, double toneB) {
  return ratioOfYs(yFromLstar(std::clamp(toneA, 0.0, 100.0)), yFromLstar(std::clamp(toneB, 0.0, 100.0)));
}

double lighter(double tone, double ratio) {
  if (tone < 0.0 || tone > 100.0) return -1.0;
  const double darkY = yFromLstar(tone);
  const double lightY = ratio * (darkY + 5.0) - 5.0;
  const double realRatio = ratioOfYs(lightY, darkY);
  if (realRatio < ratio && std::abs(realRatio - ratio) > kRatioEpsilon) return -1.0;
  const double answer = lstarFromY(lightY) + kGamutMapTolerance;
  return answer < 0.0 || answer > 100.0 ? -1.0 : answer;
}

double darker(double tone, double ratio) {
  if (tone < 0.0 || tone > 100.0) return -1.0;
  const double lightY = yFromLstar(tone);
  const double darkY = (lightY + 5.0) / ratio - 5.0;
  const double realRatio = ratioOfYs(lightY, darkY);
  if (realRatio < ratio && std::abs(realRatio - ratio) > kRatioEpsilon) return -1.0;
  const double answer = lstarFromY(darkY) - kGamutMapTolerance;
  return answer < 0.0 || answer > 100.0 ? -1.0 : answer;
}

double lighterUnsafe(double tone, double ratio) {
  const double answer = lighter(tone, ratio);
  return answer < 0.0 ? 100.0 : answer;
}

double darkerUnsafe(double tone, double ratio) {
  const double answer = darker(tone, ratio);
  return answer < 0.0 ? 0.0 : answer;
}

}  // namespace brisk::color
