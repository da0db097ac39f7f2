#include <algorithm>

#include "color/dislike.h"
#include "color/scheme_palettes.h"
#include "color/temperature.h"

namespace brisk::color {

// Like fidelity, but the tertiary is a warmer-side analogous colour, for schemes drawn from images.
SchemePalettes contentPalettes(const Hct& source) {
  const double hue = source.hue();
  const double chroma = source.chroma();
  return {{hue, chroma},
          {hue, std::max(chroma - 32.0, chroma * 0.5)},
          TonalPalette::fromHct(fixIfDisliked(ColorTemperature(source).analogousColors(3, 6)[2])),
          {hue, chroma / 8.0},
          {hue, chroma / 8.0 + 4.0}};
}

}  // namespace brisk::color
