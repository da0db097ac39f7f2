#pragma once

#include <string>

#include "color/argb.h"
#include "color/color_scheme.h"
#include "color/dynamic_scheme.h"
#include "color/type_scale.h"
#include "core/platform_settings.h"
#include "render/text.h"

namespace brisk {

/// The platform whose conventions the components follow (e.g. centred app bar titles on macOS).
enum class TargetPlatform { linux, macos, windows };

/// The platform this program was built for.
constexpr TargetPlatform defaultTargetPlatform() {
#if defined(__APPLE__)
  return TargetPlatform::macos;
#elif defined(_WIN32)
  return TargetPlatform::windows;
#else
  return TargetPlatform::linux;
#endif
}

/// How compact controls are laid out; desktop uses the standard density.
enum class VisualDensity { standard, comfortable, compact };

/// The fifteen Material text roles as ready-to-use text styles.
struct TextTheme {
  TextStyle displayLarge, displayMedium, displaySmall;
  TextStyle headlineLarge, headlineMedium, headlineSmall;
  TextStyle titleLarge, titleMedium, titleSmall;
  TextStyle labelLarge, labelMedium, labelSmall;
  TextStyle bodyLarge, bodyMedium, bodySmall;

  /// Every role of `scale` set in `family` and `color`.
  static TextTheme fromTypeScale(const color::TypeScale& scale, const std::string& family, Color color);

  bool operator==(const TextTheme&) const = default;
};

/// Everything the Material components read to look the way the application wants.
struct ThemeData {
  color::ColorScheme colorScheme{};
  TextTheme textTheme{};
  Brightness brightness = Brightness::light;
  TargetPlatform platform = defaultTargetPlatform();
  VisualDensity visualDensity = VisualDensity::standard;

  /// The theme that dynamic colour derives from `seed` (alpha ignored). With default options: light, tonal
  /// spot, standard contrast. Text uses the 2021 type scale in the platform's typeface, in onSurface.
  static ThemeData fromSeed(color::Argb seed, const color::SchemeOptions& options = {});
  /// The theme components use when the application sets none: the Material baseline purple, light.
  static const ThemeData& fallback();

  bool operator==(const ThemeData& other) const;
};

}  // namespace brisk
