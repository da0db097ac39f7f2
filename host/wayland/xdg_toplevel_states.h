#pragma once

struct wl_array;

namespace brisk {

/// What an xdg_toplevel configure event's states say about the window.
struct XdgToplevelStates {
  bool maximized = false;
  bool fullscreen = false;
  /// Against one of its edges or more, as a tiling compositor places windows.
  bool tiled = false;
  /// The window the user is working in, whose decorations show it.
  bool activated = false;
};

XdgToplevelStates readXdgToplevelStates(const wl_array& states);

}  // namespace brisk
