#include "host/wayland/server_decorated_toplevel.h"

#include <wayland-client.h>

#include <utility>

#include "core/assert.h"
#include "host/wayland/wayland_connection.h"
#include "host/wayland/xdg_toplevel_states.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace brisk {

struct ServerDecoratedEvents {
  static void surfaceConfigure(void* data, xdg_surface*, std::uint32_t serial) {
    static_cast<ServerDecoratedToplevel*>(data)->surfaceConfigured(serial);
  }
  static constexpr xdg_surface_listener kSurfaceListener{surfaceConfigure};

  static void configure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height,
                        wl_array* states) {
    ToplevelConfigure& pending = static_cast<ServerDecoratedToplevel*>(data)->_pending;
    pending.size = {width, height};
    // Activation changes nothing the window draws; the configure is still committed.
    const XdgToplevelStates read = readXdgToplevelStates(*states);
    pending.maximized = read.maximized;
    pending.fullscreen = read.fullscreen;
    pending.tiled = read.tiled;
  }
  static void close(void* data, xdg_toplevel*) {
    static_cast<ServerDecoratedToplevel*>(data)->_handlers.close();
  }
  static void configureBounds(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height) {
    static_cast<ServerDecoratedToplevel*>(data)->_pending.bounds = {width, height};
  }
  // wm_capabilities (version 5) is not bound: it says which controls client-drawn decorations may offer.
  static constexpr xdg_toplevel_listener kToplevelListener{
      .configure = configure, .close = close, .configure_bounds = configureBounds};

  static void decorationConfigure(void* data, zxdg_toplevel_decoration_v1*, std::uint32_t mode) {
    static_cast<ServerDecoratedToplevel*>(data)->_mode = mode;
  }
  static constexpr zxdg_toplevel_decoration_v1_listener kDecorationListener{decorationConfigure};
};

ServerDecoratedToplevel::ServerDecoratedToplevel(WaylandConnection& connection, wl_surface* surface,
                                                 Options options, Handlers handlers)
    : _surface(surface), _handlers(std::move(handlers)), _refused(std::move(options.refused)) {
  BRISK_ASSERT(connection.decorationManager() != nullptr,
               "Check that the compositor offers xdg-decoration before asking it for decorations.");
  _xdgSurface = xdg_wm_base_get_xdg_surface(connection.windowManager(), surface);
  xdg_surface_add_listener(_xdgSurface, &ServerDecoratedEvents::kSurfaceListener, this);
  _toplevel = xdg_surface_get_toplevel(_xdgSurface);
  xdg_toplevel_add_listener(_toplevel, &ServerDecoratedEvents::kToplevelListener, this);
  _decoration = zxdg_decoration_manager_v1_get_toplevel_decoration(connection.decorationManager(), _toplevel);
  zxdg_toplevel_decoration_v1_add_listener(_decoration, &ServerDecoratedEvents::kDecorationListener, this);
  zxdg_toplevel_decoration_v1_set_mode(_decoration, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
  xdg_toplevel_set_app_id(_toplevel, options.applicationId.c_str());
  xdg_toplevel_set_min_size(_toplevel, options.minimumSize.width, options.minimumSize.height);
}

ServerDecoratedToplevel::~ServerDecoratedToplevel() {
  // A decoration alive past its toplevel is an orphan, and an xdg_surface must outlive its role object.
  zxdg_toplevel_decoration_v1_destroy(_decoration);
  xdg_toplevel_destroy(_toplevel);
  xdg_surface_destroy(_xdgSurface);
}

void ServerDecoratedToplevel::setTitle(const std::string& title) {
  xdg_toplevel_set_title(_toplevel, title.c_str());
}

void ServerDecoratedToplevel::map() {
  wl_surface_commit(_surface);
}

void ServerDecoratedToplevel::acknowledge(PixelSize) {
  BRISK_ASSERT(_serial.has_value(), "acknowledge() answers a configure: call it from the handler.");
  // The size needs no saying: the surface is the whole window, and its next buffer has that size.
  xdg_surface_ack_configure(_xdgSurface, *_serial);
}

void ServerDecoratedToplevel::surfaceConfigured(std::uint32_t serial) {
  // The protocol has the mode configured before a buffer may be attached; every change of it comes with
  // a configure of its own, so one without it is not yet the window's.
  if (!_mode) return;
  if (*_mode == ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE && !_configured) {
    // Moved out first, as the window may destroy this toplevel in answer.
    if (_refused) std::exchange(_refused, nullptr)();
    return;
  }
  _serial = serial;
  _handlers.configure(_pending);
  _serial.reset();
  _configured = true;
}

}  // namespace brisk
