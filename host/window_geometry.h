#pragma once

namespace brisk {

/// Where the window is on the screen and how its pixels relate to the view tree's, for assistive
/// technologies, which give screen coordinates.
struct WindowGeometry {
  /// The window's top-left corner on the screen, in screen pixels; zero where the platform does not say.
  int screenX = 0;
  int screenY = 0;
  /// Screen pixels per logical pixel.
  double scale = 1.0;

  bool operator==(const WindowGeometry&) const = default;
};

}  // namespace brisk
