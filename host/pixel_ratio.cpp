/*
 * Turns a screen's dots per inch into a scale in quarter steps.
 */
#include "host/pixel_ratio.h"

#include <algorithm>
#include <cmath>

namespace brisk {

std::optional<double> devicePixelRatioFromDpi(double dotsPerInch) {
  const double ratio = std::round(dotsPerInch / kReferenceDpi * 4) / 4;
  // Negated so that NaN is refused too; 110 dpi passes as 1.25.
  if (!(ratio >= kMinDevicePixelRatio)) return std::nullopt;
  return std::min(ratio, kMaxDevicePixelRatio);
}

}  // namespace brisk
