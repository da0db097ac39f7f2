#pragma once

#include <string>

#include "color/argb.h"
#include "color/color_scheme.h"
#include "color/dynamic_scheme.h"
#include "color/type_scale.h"
#include "core/platform_settings.h"
#include "paint/text_style.h"

namespace brisk {

/// The platform whose conventions the components follow (e.g. centred app bar titles on macOS).
enum class PlatformStyle { linuxDesktop, macos, windows };

/// The platform this program was built for.
constexpr PlatformStyle defaultPlatformStyle() {
#if defined(__APPLE__)
  return PlatformStyle::macos;
#elif defined(_WIN32)
  return PlatformStyle::windows;
#else
  return PlatformStyle::linuxDesktop;
#endif
}

/// How compact controls are laid out; desktop uses the standard density.
enum class VisualDensity { standard, comfortable, compact };

/// The fifteen Material text roles as ready-to-use text styles.
struct TextStyles {
  TextStyle displayLarge, displayMedium, displaySmall;
  TextStyle headlineLarge, headlineMedium, headlineSmall;
  TextStyle titleLarge, titleMedium, titleSmall;
  TextStyle labelLarge, labelMedium, labelSmall;
  TextStyle bodyLarge, bodyMedium, bodySmall;

  /// Every role of `scale` set in `family` and `color`.
  static TextStyles fromTypeScale(const color::TypeScale& scale, const std::string& family, Color color);

  bool operator==(const TextStyles&) const = default;
};

/// Everything the Material components read to look the way the application wants.
struct AppTheme {
  color::ColorScheme colorScheme{};
  TextStyles textStyles{};
  Brightness brightness = Brightness::light;
  PlatformStyle platform = defaultPlatformStyle();
  VisualDensity visualDensity = VisualDensity::standard;

  /// The theme that dynamic colour derives from `seed` (alpha ignored). With default options: light, tonal
  /// spot, standard contrast. Text uses the 2021 type scale in the platform's typeface, in onSurface.
  static AppTheme fromSeed(color::Argb seed, const color::SchemeOptions& options = {});
  /// The theme components use when the application sets none: the Material baseline purple, light.
  static const AppTheme& fallback();

  bool operator==(const AppTheme& other) const;
};

}  // namespace brisk
