#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/geometry.h"
#include "host/wayland/toplevel.h"

struct wl_surface;
struct xdg_surface;
struct xdg_toplevel;
struct zxdg_toplevel_decoration_v1;

namespace brisk {

class WaylandConnection;

/// An xdg-shell toplevel that asks the compositor to decorate it (xdg-decoration), for compositors that
/// offer to. The compositor may answer that the window should decorate itself: before the window has been
/// configured, that is refused() and nothing of its configures reaches the window, so that it can be
/// handed to a toplevel that draws its decorations before it has shown anything; later, it goes on
/// undecorated.
class ServerDecoratedToplevel final : public Toplevel {
 public:
  struct Options {
    /// The application's reverse-DNS id.
    std::string applicationId;
    /// The smallest content size, in logical pixels.
    PixelSize minimumSize;
    /// The compositor asked the window, not yet configured, to draw its own decorations. Called once,
    /// from its events: this toplevel may be destroyed once they have been handled.
    std::function<void()> refused;
  };

  /// Makes `surface`, which has never had a buffer, a toplevel of the connection's decoration manager.
  ServerDecoratedToplevel(WaylandConnection& connection, wl_surface* surface, Options options,
                          Handlers handlers);
  /// Destroys the decoration, the toplevel and the xdg_surface, in the order the protocol asks.
  ~ServerDecoratedToplevel() override;

  void setTitle(const std::string& title) override;
  void map() override;
  void acknowledge(PixelSize size) override;

 private:
  friend struct ServerDecoratedEvents;

  void surfaceConfigured(std::uint32_t serial);

  wl_surface* _surface;
  Handlers _handlers;
  std::function<void()> _refused;
  xdg_surface* _xdgSurface = nullptr;
  xdg_toplevel* _toplevel = nullptr;
  zxdg_toplevel_decoration_v1* _decoration = nullptr;
  /// What the toplevel's configure events said, until the xdg_surface's ends the configure.
  ToplevelConfigure _pending;
  /// The decoration mode the compositor last configured (zxdg_toplevel_decoration_v1 mode).
  std::optional<std::uint32_t> _mode;
  /// The serial of the configure being handled, which acknowledge() answers.
  std::optional<std::uint32_t> _serial;
  bool _configured = false;
};

}  // namespace brisk
