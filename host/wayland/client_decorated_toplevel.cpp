/*
 * Gives a Wayland window a title bar and shadow strips drawn by the client, as subsurfaces around
 * the content surface. The compositor's configure events collect in pending state until
 * surfaceConfigured() passes them to the window, whose handler answers through acknowledge(); that
 * and setScale() redraw the decorations. Each drawing method remembers what it drew last and
 * returns early when nothing changed. Pointer events on the decorations come in through pointer()
 * and turn into look changes or into move, resize and window state requests.
 */
#include "host/wayland/client_decorated_toplevel.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "core/assert.h"
#include "host/wayland/resize_edge.h"
#include "host/wayland/shm_buffer.h"
#include "host/wayland/surface_geometry.h"
#include "host/wayland/wayland_connection.h"
#include "viewporter-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace brisk {
namespace {

using title_bar::Part;

// Two presses on the title this close together, by the compositor's clock, are a double click.
constexpr std::uint32_t kDoubleClickMs = 400;

// framePointer() casts a ResizeEdge straight to the protocol's number, so the two enumerations
// must agree.
static_assert(static_cast<std::uint32_t>(ResizeEdge::topLeft) == XDG_TOPLEVEL_RESIZE_EDGE_TOP_LEFT);
static_assert(static_cast<std::uint32_t>(ResizeEdge::bottomRight) == XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM_RIGHT);

}  // namespace

// Callbacks for libwayland, which hands back the `this` registered with each listener as `data`.
// It keeps a pointer to the listener table rather than a copy, so the tables are static.
struct ClientDecoratedEvents {
  static void surfaceConfigure(void* data, xdg_surface*, std::uint32_t serial) {
    static_cast<ClientDecoratedToplevel*>(data)->surfaceConfigured(serial);
  }
  static constexpr xdg_surface_listener kSurfaceListener{surfaceConfigure};

  static void configure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height,
                        wl_array* states) {
    auto* self = static_cast<ClientDecoratedToplevel*>(data);
    // Only stored here: the size and states take effect together when the xdg_surface configure
    // that ends the sequence arrives.
    self->_pending.size = {width, height};
    self->_pendingStates = readXdgToplevelStates(*states);
  }
  static void close(void* data, xdg_toplevel*) {
    static_cast<ClientDecoratedToplevel*>(data)->_handlers.close();
  }
  static void configureBounds(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height) {
    static_cast<ClientDecoratedToplevel*>(data)->_pending.bounds = {width, height};
  }
  static constexpr xdg_toplevel_listener kToplevelListener{
      .configure = configure, .close = close, .configure_bounds = configureBounds};
};

ClientDecoratedToplevel::ClientDecoratedToplevel(WaylandConnection& connection, wl_surface* surface,
                                                 Options options, Handlers handlers)
    : _connection(connection), _surface(surface), _handlers(std::move(handlers)) {
  _xdgSurface = xdg_wm_base_get_xdg_surface(connection.windowManager(), surface);
  xdg_surface_add_listener(_xdgSurface, &ClientDecoratedEvents::kSurfaceListener, this);
  _toplevel = xdg_surface_get_toplevel(_xdgSurface);
  xdg_toplevel_add_listener(_toplevel, &ClientDecoratedEvents::kToplevelListener, this);
  xdg_toplevel_set_app_id(_toplevel, options.applicationId.c_str());

  // Without a subcompositor there can be no subsurfaces: _bar stays null, and the window's height
  // is then all content.
  if (connection.subcompositor() != nullptr) {
    _bar = wl_compositor_create_surface(connection.compositor());
    _barSubsurface = wl_subcompositor_get_subsurface(connection.subcompositor(), _bar, surface);
    // Positions count from the content surface's top left, so a negative y puts the bar above it.
    wl_subsurface_set_position(_barSubsurface, 0, -title_bar::kHeight);
    _barBuffers = std::make_unique<BufferPool>(connection.shm(), ShmBuffer::Alpha::opaque);
    if (connection.viewporter() != nullptr)
      _barViewport = wp_viewporter_get_viewport(connection.viewporter(), _bar);
    for (FrameStrip& strip : _strips) {
      strip.surface = wl_compositor_create_surface(connection.compositor());
      strip.subsurface = wl_subcompositor_get_subsurface(connection.subcompositor(), strip.surface, surface);
      // New subsurfaces start on top of their parent; below it, a strip cannot cover the content
      // where they overlap.
      wl_subsurface_place_below(strip.subsurface, surface);
      if (connection.viewporter() != nullptr)
        strip.viewport = wp_viewporter_get_viewport(connection.viewporter(), strip.surface);
      strip.buffers = std::make_unique<BufferPool>(connection.shm(), ShmBuffer::Alpha::premultiplied);
    }
  }
  const int bar = _bar != nullptr ? title_bar::kHeight : 0;
  // The compositor's minimum applies to the window geometry, which includes the bar, so the bar's
  // height is added to the content's minimum.
  xdg_toplevel_set_min_size(_toplevel, options.minimumSize.width, options.minimumSize.height + bar);
}

ClientDecoratedToplevel::~ClientDecoratedToplevel() {
  // Viewport and subsurface objects go before the surface they extend, and the buffers after the
  // surface that may still show them.
  for (FrameStrip& strip : _strips) {
    if (strip.viewport != nullptr) wp_viewport_destroy(strip.viewport);
    if (strip.subsurface != nullptr) wl_subsurface_destroy(strip.subsurface);
    if (strip.surface != nullptr) wl_surface_destroy(strip.surface);
    strip.buffers.reset();
  }
  if (_barViewport != nullptr) wp_viewport_destroy(_barViewport);
  if (_barSubsurface != nullptr) wl_subsurface_destroy(_barSubsurface);
  if (_bar != nullptr) wl_surface_destroy(_bar);
  _barBuffers.reset();
  // An xdg_surface must outlive its role object.
  xdg_toplevel_destroy(_toplevel);
  xdg_surface_destroy(_xdgSurface);
}

void ClientDecoratedToplevel::setTitle(const std::string& title) {
  xdg_toplevel_set_title(_toplevel, title.c_str());
  title_bar::Look look = _look;
  look.title = title;
  setLook(look);
}

// The first commit, made without a buffer, asks the compositor for the initial configure; content
// may be attached only after that is acknowledged.
void ClientDecoratedToplevel::map() {
  wl_surface_commit(_surface);
}

void ClientDecoratedToplevel::surfaceConfigured(std::uint32_t serial) {
  // The compositor speaks of the window's geometry, which holds the bar; the window hears of its content.
  ToplevelConfigure configure = _pending;
  const int bar = _bar != nullptr && !_pendingStates.fullscreen ? title_bar::kHeight : 0;
  // Zero means that the window may choose its own height, so it passes through untouched. If the
  // bar were 30 high, a configured 600 would become 570, and 20 would become 1 rather than a
  // negative height.
  if (configure.size.height > 0) configure.size.height = std::max(1, configure.size.height - bar);
  if (configure.bounds.height > 0) configure.bounds.height = std::max(1, configure.bounds.height - bar);
  configure.maximized = _pendingStates.maximized;
  configure.fullscreen = _pendingStates.fullscreen;
  configure.tiled = _pendingStates.tiled;
  // States and look are updated before the handler runs, because acknowledge(), called from inside
  // it, already draws with them.
  _states = _pendingStates;
  _look.active = _states.activated;
  _look.maximized = _states.maximized;
  _serial = serial;
  _handlers.configure(configure);
  // From here on acknowledge() asserts, so a serial cannot be answered late or twice by a later
  // call.
  _serial.reset();
}

// Acknowledges the configure and lays the decorations out around the content size the window
// settled on. The content surface is not committed here: the new geometry waits for its next
// commit.
void ClientDecoratedToplevel::acknowledge(PixelSize size) {
  BRISK_ASSERT(_serial.has_value(), "acknowledge() answers a configure: call it from the handler.");
  xdg_surface_ack_configure(_xdgSurface, *_serial);
  _size = size;
  updateDecorations();
}

// Neither the bar nor the shadow is drawn until a scale is known, so the first call may be what
// makes them appear.
void ClientDecoratedToplevel::setScale(SurfaceScale scale) {
  _scale = scale;
  updateDecorations();
}

void ClientDecoratedToplevel::setBrightness(Brightness brightness) {
  _look.dark = brightness == Brightness::dark;
  drawBar();
}

void ClientDecoratedToplevel::updateDecorations() {
  if (barShown()) {
    // The geometry covers bar and content but not the shadow, so the compositor places and snaps
    // the window by its visible edges. Content of 800 × 600 gives a height of 600 plus the bar,
    // starting at minus the bar's height.
    xdg_surface_set_window_geometry(_xdgSurface, 0, -title_bar::kHeight, _size.width,
                                    _size.height + title_bar::kHeight);
    drawBar();
  } else {
    xdg_surface_set_window_geometry(_xdgSurface, 0, 0, _size.width, _size.height);
    // A set _drawnLook means the bar has a buffer on it. Attaching null hides the bar, and the
    // reset makes drawBar() paint again when it returns, even if the look is the same.
    if (_bar != nullptr && _drawnLook) {
      wl_surface_attach(_bar, nullptr, 0, 0);
      wl_surface_commit(_bar);
      _drawnLook.reset();
    }
  }
  drawFrame();
}

void ClientDecoratedToplevel::drawFrame() {
  if (!frameShown() || !_scale) {
    if (!_drawnFrame) return;
    for (FrameStrip& strip : _strips) {
      wl_surface_attach(strip.surface, nullptr, 0, 0);
      wl_surface_commit(strip.surface);
    }
    _drawnFrame.reset();
    return;
  }
  const SurfaceScale scale = *_scale;
  // The shadow is painted from size and scale alone, so a change of title, focus or hover leaves
  // the strips as they are.
  if (_drawnFrame == std::pair(_size, scale)) return;
  for (const window_frame::Side side : window_frame::kSides) {
    FrameStrip& strip = _strips[static_cast<std::size_t>(side)];
    const Rect area = window_frame::stripRect(side, _size, title_bar::kHeight);
    wl_subsurface_set_position(strip.subsurface, static_cast<int>(area.x), static_cast<int>(area.y));
    const PixelSize logical{static_cast<int>(area.width), static_cast<int>(area.height)};
    const PixelSize pixels = scale.bufferSize(logical);
    ShmBuffer& buffer = strip.buffers->take(pixels);
    window_frame::paintShadow(buffer.words(), pixels, scale.devicePixelRatio(), side, _size,
                              title_bar::kHeight);
    showAtScale(_connection, strip.surface, strip.viewport, scale, logical);
    wl_surface_attach(strip.surface, buffer.buffer(), 0, 0);
    // Damage is given in surface coordinates and clipped to the surface, so the largest value
    // covers all of it at any scale.
    wl_surface_damage(strip.surface, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_commit(strip.surface);
  }
  _drawnFrame = std::pair(_size, scale);
}

void ClientDecoratedToplevel::drawBar() {
  if (!barShown() || !_scale) return;
  // Checked before take(), which counts a buffer as held until the compositor releases it; one
  // taken but never committed would stay held.
  if (_drawnLook == _look && _drawnWidth == _size.width && _drawnScale == _scale) return;
  const SurfaceScale scale = *_scale;
  const PixelSize logical{_size.width, title_bar::kHeight};
  const PixelSize pixels = scale.bufferSize(logical);
  ShmBuffer& buffer = _barBuffers->take(pixels);
  title_bar::paint(buffer.surface(), scale.devicePixelRatio(), _size.width, _look);
  showAtScale(_connection, _bar, _barViewport, scale, logical);
  wl_surface_attach(_bar, buffer.buffer(), 0, 0);
  wl_surface_damage(_bar, 0, 0, INT32_MAX, INT32_MAX);
  wl_surface_commit(_bar);
  _drawnLook = _look;
  _drawnWidth = _size.width;
  _drawnScale = _scale;
}

void ClientDecoratedToplevel::setLook(const title_bar::Look& look) {
  // Pointer motion calls this constantly; an unchanged look must cost neither a repaint nor a
  // commit of the parent.
  if (look == _look) return;
  _look = look;
  // Before the first frame the bar shows nothing yet; after it, a synchronised subsurface shows what it
  // was given with its parent's next commit.
  if (!_drawnLook) return;
  drawBar();
  wl_surface_commit(_surface);
}

// Returns the resize edge under the pointer, or none for the bar and for surfaces that are not
// decorations.
ResizeEdge ClientDecoratedToplevel::pointer(const DecorationPointer& event) {
  if (event.surface == nullptr) return ResizeEdge::none;
  if (event.surface == _bar) barPointer(event);
  for (const window_frame::Side side : window_frame::kSides)
    if (event.surface == _strips[static_cast<std::size_t>(side)].surface) return framePointer(side, event);
  return ResizeEdge::none;
}

void ClientDecoratedToplevel::barPointer(const DecorationPointer& event) {
  title_bar::Look look = _look;
  if (event.kind == DecorationPointer::Kind::leave) {
    look.hovered = look.pressed = Part::none;
    setLook(look);
    return;
  }
  // Enter and motion record the position; button events are judged by the last one recorded.
  if (event.kind != DecorationPointer::Kind::button) {
    _barPointer = event.position;
    look.hovered = title_bar::partAt(_barPointer, _size.width);
    // The title has no hover look; treating it as none keeps motion across it from repainting the
    // bar.
    if (look.hovered == Part::title) look.hovered = Part::none;
    setLook(look);
    return;
  }
  const Part part = title_bar::partAt(_barPointer, _size.width);
  if (event.button == BTN_RIGHT && event.pressed && part == Part::title) {
    // The menu's position is wanted in the content surface's coordinates, where the bar's top is
    // at minus its height.
    xdg_toplevel_show_window_menu(_toplevel, _connection.seat(), event.serial,
                                  static_cast<int>(_barPointer.x),
                                  static_cast<int>(_barPointer.y) - title_bar::kHeight);
    return;
  }
  if (event.button != BTN_LEFT) return;
  if (event.pressed && part == Part::title) {
    // A press at 1000 ms and another at 1400 are a double click; at 1401 the second counts as a
    // first press again.
    const bool second = _lastTitlePressMs && event.timeMs - *_lastTitlePressMs <= kDoubleClickMs;
    // Forgotten after a double click, so a third quick press starts a move instead of toggling the
    // size back.
    _lastTitlePressMs = second ? std::nullopt : std::optional<std::uint32_t>(event.timeMs);
    if (!second) {
      xdg_toplevel_move(_toplevel, _connection.seat(), event.serial);
    } else if (_states.maximized) {
      xdg_toplevel_unset_maximized(_toplevel);
    } else {
      xdg_toplevel_set_maximized(_toplevel);
    }
    return;
  }
  if (event.pressed) {
    look.pressed = part;
    setLook(look);
    return;
  }
  // A button acts when it is let go of over itself, as buttons do.
  const Part pressed = look.pressed;
  look.pressed = Part::none;
  setLook(look);
  // Letting go over another part cancels the click, though the pressed look has already been
  // cleared.
  if (pressed == Part::none || pressed != part) return;
  switch (pressed) {
    case Part::minimize:
      xdg_toplevel_set_minimized(_toplevel);
      break;
    case Part::maximize:
      if (_states.maximized) {
        xdg_toplevel_unset_maximized(_toplevel);
      } else {
        xdg_toplevel_set_maximized(_toplevel);
      }
      break;
    case Part::close:
      _handlers.close();
      break;
    default:
      break;
  }
}

ResizeEdge ClientDecoratedToplevel::framePointer(window_frame::Side side, const DecorationPointer& event) {
  FrameStrip& strip = _strips[static_cast<std::size_t>(side)];
  // Button and leave events keep the strip's last position, so a press resizes from the edge last
  // pointed at.
  if (event.kind == DecorationPointer::Kind::enter || event.kind == DecorationPointer::Kind::motion)
    strip.pointer = event.position;
  const ResizeEdge edge = window_frame::edgeAt(side, strip.pointer, _size, title_bar::kHeight);
  if (event.kind == DecorationPointer::Kind::button && event.button == BTN_LEFT && event.pressed &&
      edge != ResizeEdge::none)
    xdg_toplevel_resize(_toplevel, _connection.seat(), event.serial, static_cast<std::uint32_t>(edge));
  return edge;
}

}  // namespace brisk
