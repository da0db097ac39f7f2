/*
 * Derives a complete theme from one seed colour and compares themes by value. The seed gives the
 * colour scheme, whose onSurface then colours the text styles. That colour is copied into each
 * style, so changing a theme's colorScheme afterwards does not recolour its text.
 */
#include "material/app_theme.h"

#include <algorithm>

#include "material/typeface.h"

namespace brisk {
namespace {

constexpr color::Argb kBaselineSeed = 0xFF6750A4;

TextStyle textStyle(const color::TypeStyle& type, const std::string& family, Color color) {
  return {.family = family,
          .size = type.size,
          .lineHeight = type.lineHeight,
          .letterSpacing = type.letterSpacing,
          .weight = type.weight,
          .color = color};
}

// Compares through the member pointers in kColorRoles, so a colour missing from that table would
// not count as a difference.
bool sameColors(const color::ColorScheme& a, const color::ColorScheme& b) {
  return std::all_of(color::kColorRoles.begin(), color::kColorRoles.end(),
                     [&](const color::ColorRole& role) { return a.*role.member == b.*role.member; });
}

}  // namespace

TextStyles TextStyles::fromTypeScale(const color::TypeScale& scale, const std::string& family, Color color) {
  const auto style = [&](const color::TypeStyle& type) { return textStyle(type, family, color); };
  // Positional: the order must match the declaration in TextStyles, where label comes before body.
  // All fields share one type, so a swap would still compile.
  return {
      style(scale.displayLarge),  style(scale.displayMedium),  style(scale.displaySmall),
      style(scale.headlineLarge), style(scale.headlineMedium), style(scale.headlineSmall),
      style(scale.titleLarge),    style(scale.titleMedium),    style(scale.titleSmall),
      style(scale.labelLarge),    style(scale.labelMedium),    style(scale.labelSmall),
      style(scale.bodyLarge),     style(scale.bodyMedium),     style(scale.bodySmall),
  };
}

AppTheme AppTheme::fromSeed(color::Argb seed, const color::SchemeOptions& options) {
  AppTheme theme;
  theme.colorScheme = color::schemeFromSeed(seed, options);
  // Must follow the colorScheme assignment, as it reads onSurface from it. Platform and visual
  // density keep their defaults.
  theme.textStyles =
      TextStyles::fromTypeScale(color::kTypeScale2021, platformTypeface(), theme.colorScheme.onSurface);
  theme.brightness = options.dark ? Brightness::dark : Brightness::light;
  return theme;
}

const AppTheme& AppTheme::fallback() {
  // Built on the first call and kept, so the returned reference stays valid for later callers.
  static const AppTheme kFallback = fromSeed(kBaselineSeed);
  return kFallback;
}

// Written out by hand, so a field added to AppTheme must be added here too, or themes differing
// only in it compare equal.
bool AppTheme::operator==(const AppTheme& other) const {
  return sameColors(colorScheme, other.colorScheme) && textStyles == other.textStyles &&
         brightness == other.brightness && platform == other.platform && visualDensity == other.visualDensity;
}

}  // namespace brisk
