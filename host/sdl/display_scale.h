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

/// The device pixel ratio for an Xft.dpi resource value such as "144": dots per inch / 96, rounded to a
/// multiple of 0.25. nullopt when `value` is not a number or gives a ratio below 0.25.
std::optional<double> devicePixelRatioFromXftDpi(std::string_view value);

/// The scale of `window`: from its pixel size where that differs from its size, else from Xft.dpi in the
/// X resource database, else 1. A malformed Xft.dpi is reported on stderr in one line and ignored.
WindowScale windowScale(SDL_Window* window);

}  // namespace brisk
