#include "color/scheme_palettes.h"

namespace brisk::color {

// Close to greyscale, with a hint of the seed's hue.
SchemePalettes neutralPalettes(const Hct& source) {
  const double hue = source.hue();
  return {{hue, 12.0}, {hue, 8.0}, {hue, 16.0}, {hue, 2.0}, {hue, 2.0}};
}

}  // namespace brisk::color
