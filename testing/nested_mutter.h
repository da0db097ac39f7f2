#pragma once

// GNOME's compositor as a nested compositor for window tests (see nested_compositor.h).

#include <string>

#include "testing/nested_compositor.h"

namespace brisk::testing {

/// mutter's nested X11 backend as a Wayland compositor without Xwayland, with its default settings rather
/// than the user's. It offers no server-side decorations: windows draw their own and float.
class NestedMutter : public NestedCompositor {
 public:
  struct Options {
    /// The output's size in pixels, at scale 1.
    int width = 1000;
    int height = 760;
  };

  /// Starts mutter on X display `xDisplay`, on the session bus at `busAddress`, and waits (bounded) until
  /// its window is on screen and its socket takes clients. Throws std::runtime_error when it does not get
  /// there.
  NestedMutter(const std::string& xDisplay, const std::string& busAddress, Options options);
};

}  // namespace brisk::testing
