#pragma once

#include <optional>
#include <string_view>

struct SDL_Window;

namespace brisk {

/// How a window's coordinates relate to its pixels and to logical pixels.
struct WindowScale {
  /// Device pixels per logical pixel; a multiple of 0.25 when it comes from Xft.dpi.
  double devicePixelRatio = 1.0;
  /// Device pixels per unit of SDL window coordinates: above 1 where the platform scales windows itself.
  double pixelsPerUnit = 1.0;

  /// Logical pixels per unit of SDL window coordinates.
  double logicalPerUnit() const { return pixelsPerUnit / devicePixelRatio; }
};

/// The largest device pixel ratio a window is drawn at. Far beyond any screen's (about 4), and low enough
/// that an 800 × 600 window's buffer stays within memory and within what the canvas can paint.
inline constexpr double kMaxDevicePixelRatio = 8.0;

/// The device pixel ratio for an Xft.dpi resource value such as "144": dots per inch / 96, rounded to a
/// multiple of 0.25, at most kMaxDevicePixelRatio. nullopt when `value` is not a finite number or gives a
/// ratio below 0.25.
std::optional<double> devicePixelRatioFromXftDpi(std::string_view value);

/// The scale of `window`: from its pixel size where that differs from its size, else from Xft.dpi in the
/// X resource database, else 1; never above kMaxDevicePixelRatio. A malformed Xft.dpi is reported on stderr
/// in one line and ignored; one beyond the largest ratio is reported and capped.
WindowScale windowScale(SDL_Window* window);

}  // namespace brisk
