#include "color/angles.h"
#include "color/scheme_palettes.h"

namespace brisk::color {

// A calm scheme: a muted primary of the seed's hue, with a tertiary a sixth of the way round.
SchemePalettes tonalSpotPalettes(const Hct& source) {
  const double hue = source.hue();
  return {{hue, 36.0}, {hue, 16.0}, {sanitizeDegrees(hue + 60.0), 24.0}, {hue, 6.0}, {hue, 8.0}};
}

}  // namespace brisk::color
