#pragma once

#include "color/angles.h"

namespace brisk::color {

/// A value that follows the contrast level: given at levels −1, 0, 0.5 and 1 and linear in between. Holds
/// the ratio (1–21) a role needs against its background, or the tone (0–100) of a surface.
struct ContrastCurve {
  double low = 1.0;
  double normal = 1.0;
  double medium = 1.0;
  double high = 1.0;

  /// The value at a contrast level; levels outside −1..1 take the nearest end.
  constexpr double at(double contrastLevel) const {
    if (contrastLevel <= -1.0) return low;
    if (contrastLevel < 0.0) return lerp(low, normal, contrastLevel + 1.0);
    if (contrastLevel < 0.5) return lerp(normal, medium, contrastLevel / 0.5);
    if (contrastLevel < 1.0) return lerp(medium, high, (contrastLevel - 0.5) / 0.5);
    return high;
  }
};

}  // namespace brisk::color
