#pragma once

#include "color/hct.h"
#include "color/tonal_palette.h"
#include "color/variant.h"

namespace brisk::color {

/// The key palettes a variant derives from its source colour. Error is the same for every variant.
struct SchemePalettes {
  TonalPalette primary;
  TonalPalette secondary;
  TonalPalette tertiary;
  TonalPalette neutral;
  TonalPalette neutralVariant;
};

/// The palettes of a variant for a source colour.
SchemePalettes palettesFor(Variant variant, const Hct& source);

SchemePalettes tonalSpotPalettes(const Hct& source);
SchemePalettes neutralPalettes(const Hct& source);
SchemePalettes vibrantPalettes(const Hct& source);
SchemePalettes expressivePalettes(const Hct& source);
SchemePalettes fidelityPalettes(const Hct& source);
SchemePalettes contentPalettes(const Hct& source);
SchemePalettes monochromePalettes(const Hct& source);
SchemePalettes rainbowPalettes(const Hct& source);
SchemePalettes fruitSaladPalettes(const Hct& source);

}  // namespace brisk::color
