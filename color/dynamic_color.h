#pragma once

#include <optional>
#include <string_view>

#include "color/argb.h"
#include "color/contrast_curve.h"
#include "color/dynamic_scheme.h"
#include "color/tonal_palette.h"
#include "color/tone_delta_pair.h"

namespace brisk::color {

/// A colour role defined by rules: which palette it takes, the tone it would like, and what it must
/// contrast with. Its final tone depends on the scheme's brightness and contrast level.
struct DynamicColor {
  using ToneRule = double (*)(const DynamicScheme&);
  using BackgroundRule = const DynamicColor* (*)(const DynamicScheme&);

  /// camelCase role name, e.g. "onPrimaryContainer".
  std::string_view name;
  TonalPalette DynamicScheme::*palette = nullptr;
  /// The tone (0–100) wanted before contrast is resolved.
  ToneRule tone = nullptr;
  /// Other roles are drawn on this one, so it avoids the 50–59 tones that suit neither light nor dark text.
  bool isBackground = false;
  /// The role this one must contrast with, or null for a free-standing tone.
  BackgroundRule background = nullptr;
  /// A second role to contrast with, for roles drawn on either of two backgrounds.
  BackgroundRule secondBackground = nullptr;
  /// Ratio needed against the background(s); unused without a background.
  ContrastCurve contrastCurve{};
  /// A partner role this one keeps a tone distance from.
  std::optional<ToneDeltaPair> toneDeltaPair = std::nullopt;

  /// The tone (0–100) after contrast resolution in a scheme.
  double resolvedTone(const DynamicScheme& scheme) const;

  /// The colour in a scheme.
  Argb argb(const DynamicScheme& scheme) const;
};

/// The tone (0–100) for text or icons on a background tone that comes closest to `ratio` (1–21),
/// choosing light over dark on backgrounds below tone 60.
double foregroundTone(double backgroundTone, double ratio);

/// True when text on this tone (0–100) reads best light, i.e. the tone rounds below 60.
bool tonePrefersLightForeground(double tone);

}  // namespace brisk::color
