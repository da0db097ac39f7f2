/*
 * Maps each scheme variant to the function that builds its palettes from the source colour.
 */
#include "color/scheme_palettes.h"

namespace brisk::color {

SchemePalettes palettesFor(Variant variant, const Hct& source) {
  switch (variant) {
    case Variant::tonalSpot:
      return tonalSpotPalettes(source);
    case Variant::neutral:
      return neutralPalettes(source);
    case Variant::vibrant:
      return vibrantPalettes(source);
    case Variant::expressive:
      return expressivePalettes(source);
    case Variant::fidelity:
      return fidelityPalettes(source);
    case Variant::content:
      return contentPalettes(source);
    case Variant::monochrome:
      return monochromePalettes(source);
    case Variant::rainbow:
      return rainbowPalettes(source);
    case Variant::fruitSalad:
      return fruitSaladPalettes(source);
  }
  // Only a value outside the listed cases, such as a cast integer, gets here and falls back to
  // tonal spot palettes.
  return tonalSpotPalettes(source);
}

}  // namespace brisk::color
