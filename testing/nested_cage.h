#pragma once

// cage as a nested compositor for window tests (see nested_compositor.h).

#include <string>

#include "testing/nested_compositor.h"

namespace brisk::testing {

/// cage, a kiosk that shows one window at a time over its whole output, on wlroots' X11 backend with the
/// pixman renderer. It offers xdg-decoration, and answers every window that it is to decorate itself. Its
/// own application, which it needs to run, is a placeholder that ends with it: the program under test
/// comes as a client of its own. Its log is what the Wayland library says about every message
/// (WAYLAND_DEBUG=server).
class NestedCage : public NestedCompositor {
 public:
  /// The output's size: the X11 backend's default window size, which cage has no setting for.
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;

  /// Starts cage on X display `xDisplay` and waits (bounded) until its window is on screen and its socket
  /// takes clients. Throws std::runtime_error when it does not get there.
  explicit NestedCage(const std::string& xDisplay);
};

}  // namespace brisk::testing
