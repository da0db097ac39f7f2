#include "color/angles.h"
#include "color/scheme_palettes.h"

namespace brisk::color {

// Playful: primary and secondary turn 50° away from the seed, which stays as the tertiary.
SchemePalettes fruitSaladPalettes(const Hct& source) {
  const double hue = source.hue();
  const double turned = sanitizeDegrees(hue - 50.0);
  return {{turned, 48.0}, {turned, 36.0}, {hue, 36.0}, {hue, 10.0}, {hue, 16.0}};
}

}  // namespace brisk::color
