/*
 * Colour arithmetic for checking pixels: source-over blending whose result is opaque, and a
 * comparison by channel that ignores alpha.
 */
#include "tests/material/pixels.h"

#include <cmath>
#include <cstdlib>

namespace brisk::testing {

Color blend(Color over, Color under) {
  // Black at alpha 128 over white gives a ≈ 0.502, so the channels become 255 × 0.498 ≈ 127.
  const double a = over.alpha() / 255.0;
  const auto mix = [a](int top, int bottom) {
    return static_cast<std::uint32_t>(std::lround(top * a + bottom * (1 - a)));
  };
  return Color(0xFF000000u | mix(over.red(), under.red()) << 16 | mix(over.green(), under.green()) << 8 |
               mix(over.blue(), under.blue()));
}

bool nearColor(Color a, Color b, int tolerance) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace brisk::testing
