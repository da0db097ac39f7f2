#include "host/wayland/xdg_toplevel_states.h"

#include <wayland-client.h>

#include <cstdint>

#include "xdg-shell-client-protocol.h"

namespace brisk {

XdgToplevelStates readXdgToplevelStates(const wl_array& states) {
  XdgToplevelStates read;
  const auto* state = static_cast<const std::uint32_t*>(states.data);
  for (std::size_t i = 0; i < states.size / sizeof *state; ++i) {
    switch (state[i]) {
      case XDG_TOPLEVEL_STATE_MAXIMIZED:
        read.maximized = true;
        break;
      case XDG_TOPLEVEL_STATE_FULLSCREEN:
        read.fullscreen = true;
        break;
      case XDG_TOPLEVEL_STATE_TILED_LEFT:
      case XDG_TOPLEVEL_STATE_TILED_RIGHT:
      case XDG_TOPLEVEL_STATE_TILED_TOP:
      case XDG_TOPLEVEL_STATE_TILED_BOTTOM:
        read.tiled = true;
        break;
      case XDG_TOPLEVEL_STATE_ACTIVATED:
        read.activated = true;
        break;
      default:
        // Resizing changes nothing the window draws.
        break;
    }
  }
  return read;
}

}  // namespace brisk
