#pragma once

// weston as a nested compositor for window tests (see nested_compositor.h).

#include <string>

#include "testing/nested_compositor.h"

namespace brisk::testing {

/// weston's X11 backend with the pixman renderer and no configuration file.
class NestedWeston : public NestedCompositor {
 public:
  enum class Shell {
    /// Every window fullscreen at (0, 0) of the output, without decorations.
    kiosk,
    /// A desktop with a panel, where windows float with the decorations they draw.
    desktop,
  };

  struct Options {
    Shell shell = Shell::kiosk;
    /// The output's size in logical pixels; its X window is this times `scale`.
    int width = 800;
    int height = 600;
    /// The output's whole-number scale.
    int scale = 1;
  };

  /// Starts weston on X display `xDisplay` and waits (bounded) until its window is on screen and its
  /// socket takes clients. Throws std::runtime_error when it does not get there.
  NestedWeston(const std::string& xDisplay, Options options);
};

}  // namespace brisk::testing
