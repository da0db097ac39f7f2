#pragma once

#include <array>
#include <string_view>

#include "color/argb.h"
#include "color/dynamic_scheme.h"
#include "color/variant.h"

namespace brisk::color {

/// The Material colour roles of one scheme, as opaque sRGB.
struct ColorScheme {
  Argb primary;
  Argb onPrimary;
  Argb primaryContainer;
  Argb onPrimaryContainer;
  Argb primaryFixed;
  Argb primaryFixedDim;
  Argb onPrimaryFixed;
  Argb onPrimaryFixedVariant;
  Argb secondary;
  Argb onSecondary;
  Argb secondaryContainer;
  Argb onSecondaryContainer;
  Argb secondaryFixed;
  Argb secondaryFixedDim;
  Argb onSecondaryFixed;
  Argb onSecondaryFixedVariant;
  Argb tertiary;
  Argb onTertiary;
  Argb tertiaryContainer;
  Argb onTertiaryContainer;
  Argb tertiaryFixed;
  Argb tertiaryFixedDim;
  Argb onTertiaryFixed;
  Argb onTertiaryFixedVariant;
  Argb error;
  Argb onError;
  Argb errorContainer;
  Argb onErrorContainer;
  Argb surface;
  Argb onSurface;
  Argb surfaceVariant;
  Argb onSurfaceVariant;
  Argb surfaceDim;
  Argb surfaceBright;
  Argb surfaceContainerLowest;
  Argb surfaceContainerLow;
  Argb surfaceContainer;
  Argb surfaceContainerHigh;
  Argb surfaceContainerHighest;
  Argb outline;
  Argb outlineVariant;
  Argb inverseSurface;
  Argb inverseOnSurface;
  Argb inversePrimary;
  Argb shadow;
  Argb scrim;
  Argb surfaceTint;
};

/// A role's camelCase name and where it lives in ColorScheme.
struct ColorRole {
  std::string_view name;
  Argb ColorScheme::*member;
};

/// Every role, in ColorScheme's member order.
extern const std::array<ColorRole, 47> kColorRoles;

/// The scheme Material dynamic colour derives from a seed colour (alpha ignored). Defaults: light, standard
/// contrast, tonal spot.
ColorScheme schemeFromSeed(Argb seed, const SchemeOptions& options = {});

}  // namespace brisk::color
