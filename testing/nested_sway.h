#pragma once

// sway as a nested compositor for window tests (see nested_compositor.h).

#include <string>
#include <vector>

#include "testing/nested_compositor.h"

namespace brisk::testing {

/// sway on wlroots' X11 backend with the pixman renderer and a configuration of its own: one output, no
/// bar, no wallpaper, no Xwayland, and no borders or title bars, so that a lone window's tile is the
/// whole output. Windows tile, and sway offers to decorate them itself (xdg-decoration). Its log is what
/// the Wayland library says about every message (WAYLAND_DEBUG=server), so that a protocol error a client
/// causes shows there.
class NestedSway : public NestedCompositor {
 public:
  struct Options {
    /// The output's size in logical pixels; its X window is this times `scale`.
    int width = 800;
    int height = 600;
    /// The output's whole-number scale.
    int scale = 1;
  };

  /// Starts sway on X display `xDisplay` and waits (bounded) until its window is on screen at the
  /// output's size and its socket takes clients. Throws std::runtime_error when it does not get there.
  NestedSway(const std::string& xDisplay, Options options);

  /// Runs `command` in sway through its IPC socket, as swaymsg does for a user, and returns sway's
  /// answer. Throws std::runtime_error when sway does not take it within 10 s.
  std::string command(const std::string& command) const;
  /// sway's tree of outputs, workspaces and windows, in its IPC's JSON. Throws as command() does.
  std::string tree() const;

 private:
  std::string message(const std::vector<std::string>& arguments) const;
};

}  // namespace brisk::testing
