#include "color/angles.h"
#include "color/scheme_palettes.h"

namespace brisk::color {

// Playful accents on grey surfaces.
SchemePalettes rainbowPalettes(const Hct& source) {
  const double hue = source.hue();
  return {{hue, 48.0}, {hue, 16.0}, {sanitizeDegrees(hue + 60.0), 24.0}, {hue, 0.0}, {hue, 0.0}};
}

}  // namespace brisk::color
