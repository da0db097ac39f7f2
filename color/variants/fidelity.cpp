#include <algorithm>

#include "color/dislike.h"
#include "color/scheme_palettes.h"
#include "color/temperature.h"

namespace brisk::color {

// Keeps the seed's own chroma; the tertiary is its temperature complement.
SchemePalettes fidelityPalettes(const Hct& source) {
  const double hue = source.hue();
  const double chroma = source.chroma();
  return {{hue, chroma},
          {hue, std::max(chroma - 32.0, chroma * 0.5)},
          TonalPalette::fromHct(fixIfDisliked(ColorTemperature(source).complement())),
          {hue, chroma / 8.0},
          {hue, chroma / 8.0 + 4.0}};
}

}  // namespace brisk::color
