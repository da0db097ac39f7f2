#pragma once

struct SDL_Window;

namespace brisk {

/// How a window's coordinates relate to its pixels and to logical pixels.
struct WindowScale {
  /// Device pixels per logical pixel.
  double devicePixelRatio = 1.0;
  /// Device pixels per unit of SDL window coordinates: above 1 where the platform scales windows itself.
  double pixelsPerUnit = 1.0;

  /// Logical pixels per unit of SDL window coordinates.
  double logicalPerUnit() const { return pixelsPerUnit / devicePixelRatio; }
};

/// The scale of `window`: from its pixel size where that differs from its size (2 on a Retina screen),
/// else 1; never above kMaxDevicePixelRatio.
WindowScale windowScale(SDL_Window* window);

}  // namespace brisk
