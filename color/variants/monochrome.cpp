#include "color/scheme_palettes.h"

namespace brisk::color {

// Greys only; the roles' tones carry the whole scheme.
SchemePalettes monochromePalettes(const Hct& source) {
  const double hue = source.hue();
  return {{hue, 0.0}, {hue, 0.0}, {hue, 0.0}, {hue, 0.0}, {hue, 0.0}};
}

}  // namespace brisk::color
