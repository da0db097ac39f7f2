/*
 * Builds a scheme in two steps: the public constructor derives the palettes from variant and
 * source, then delegates to the private one, so a single palettesFor result fills five members.
 */
#include "color/dynamic_scheme.h"

#include <algorithm>

namespace brisk::color {

DynamicScheme::DynamicScheme(const Hct& sourceColor, const SchemeOptions& options)
    : DynamicScheme(sourceColor, options, palettesFor(options.variant, sourceColor)) {}

// The error palette takes fixed arguments, so seed and variant never alter it.
DynamicScheme::DynamicScheme(const Hct& sourceColor, const SchemeOptions& options,
                             const SchemePalettes& palettes)
    : source(sourceColor),
      variant(options.variant),
      dark(options.dark),
      contrastLevel(std::clamp(options.contrast, -1.0, 1.0)),
      primary(palettes.primary),
      secondary(palettes.secondary),
      tertiary(palettes.tertiary),
      neutral(palettes.neutral),
      neutralVariant(palettes.neutralVariant),
      error(25.0, 84.0) {}

}  // namespace brisk::color
