#pragma once

#include <array>

#include "color/dynamic_color.h"

/// The Material colour roles as dynamic colours, in the 2021 flavour where on-container roles take tone
/// 30 in light schemes.
namespace brisk::color::roles {

extern const DynamicColor primary, onPrimary, primaryContainer, onPrimaryContainer, primaryFixed,
    primaryFixedDim, onPrimaryFixed, onPrimaryFixedVariant;
extern const DynamicColor secondary, onSecondary, secondaryContainer, onSecondaryContainer, secondaryFixed,
    secondaryFixedDim, onSecondaryFixed, onSecondaryFixedVariant;
extern const DynamicColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer, tertiaryFixed,
    tertiaryFixedDim, onTertiaryFixed, onTertiaryFixedVariant;
extern const DynamicColor error, onError, errorContainer, onErrorContainer;
extern const DynamicColor surface, onSurface, surfaceVariant, onSurfaceVariant, surfaceDim, surfaceBright;
extern const DynamicColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh,
    surfaceContainerHighest;
extern const DynamicColor outline, outlineVariant, inverseSurface, inverseOnSurface, inversePrimary, shadow,
    scrim, surfaceTint;

/// Every role above, in ColorScheme's member order.
extern const std::array<const DynamicColor*, 47> kAll;

/// The surface that accent roles must contrast with: the brightest in dark schemes, the dimmest in light.
const DynamicColor* highestSurface(const DynamicScheme& scheme);

}  // namespace brisk::color::roles
