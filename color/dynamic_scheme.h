#pragma once

#include "color/hct.h"
#include "color/scheme_palettes.h"
#include "color/tonal_palette.h"
#include "color/variant.h"

namespace brisk::color {

/// What a scheme is generated for, besides its seed.
struct SchemeOptions {
  bool dark = false;
  /// −1 (reduced) … 0 (standard) … 1 (highest); values outside are clamped.
  double contrast = 0.0;
  Variant variant = Variant::tonalSpot;
};

/// Everything a colour role's rules read: the source colour, the options and the palettes derived from
/// them.
struct DynamicScheme {
  /// The scheme of a source colour; the contrast level is clamped to −1–1.
  DynamicScheme(const Hct& source, const SchemeOptions& options);

  Hct source;
  Variant variant;
  bool dark;
  double contrastLevel;  ///< −1–1.
  TonalPalette primary;
  TonalPalette secondary;
  TonalPalette tertiary;
  TonalPalette neutral;
  TonalPalette neutralVariant;
  TonalPalette error;

 private:
  DynamicScheme(const Hct& source, const SchemeOptions& options, const SchemePalettes& palettes);
};

}  // namespace brisk::color
