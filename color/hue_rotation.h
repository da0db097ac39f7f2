#pragma once

#include <array>

#include "color/angles.h"

namespace brisk::color {

/// A hue turned by the rotation of the band it falls in: `rotations[i]` degrees for a hue strictly
/// between `hues[i]` and `hues[i + 1]`; unturned on a band edge. Hues in degrees, ascending.
template <std::size_t N>
double rotatedHue(double hue, const std::array<double, N>& hues, const std::array<double, N>& rotations) {
  for (std::size_t i = 0; i + 1 < N; ++i) {
    if (hues[i] < hue && hue < hues[i + 1]) return sanitizeDegrees(hue + rotations[i]);
  }
  return hue;
}

}  // namespace brisk::color
