#include "host/wayland/wayland_window.h"

#include <wayland-client.h>

#include <climits>

#include "fractional-scale-v1-client-protocol.h"
#include "host/wayland/client_decorated_toplevel.h"
#include "host/wayland/content_size.h"
#include "host/wayland/server_decorated_toplevel.h"
#include "host/wayland/shm_buffer.h"
#include "host/wayland/surface_geometry.h"
#include "host/wayland/wayland_connection.h"
#include "viewporter-client-protocol.h"

namespace brisk {

struct WindowEvents {
  // The scale is compared before and after, since entering an output need not change it: moving on
  // to a second output of scale 1 from a first of scale 1 tells the owner nothing.
  static void enter(void* data, wl_surface*, wl_output* output) {
    auto* window = static_cast<WaylandWindow*>(data);
    const SurfaceScale before = window->scale();
    window->_scales.enterOutput(output);
    if (window->scale() != before) window->_handlers.scaleChanged();
  }
  static void leave(void* data, wl_surface*, wl_output* output) {
    auto* window = static_cast<WaylandWindow*>(data);
    const SurfaceScale before = window->scale();
    window->_scales.leaveOutput(output);
    if (window->scale() != before) window->_handlers.scaleChanged();
  }
  static constexpr wl_surface_listener kSurfaceListener{enter, leave};

  // The protocol gives the scale in 120ths: 180 means 1.5.
  static void preferredScale(void* data, wp_fractional_scale_v1*, std::uint32_t numerator) {
    auto* window = static_cast<WaylandWindow*>(data);
    const SurfaceScale before = window->scale();
    window->_scales.setPreferredFraction(numerator);
    if (window->scale() != before) window->_handlers.scaleChanged();
  }
  static constexpr wp_fractional_scale_v1_listener kFractionalListener{preferredScale};

  // A callback fires once and is then destroyed here. Clearing _frameCallback is what ends the
  // wait for the compositor, so the next frame can be drawn.
  static void frameDone(void* data, wl_callback* callback, std::uint32_t) {
    auto* window = static_cast<WaylandWindow*>(data);
    wl_callback_destroy(callback);
    if (window->_frameCallback == callback) window->_frameCallback = nullptr;
    ++window->_framesAskedFor;
  }
  static constexpr wl_callback_listener kFrameListener{frameDone};
};

WaylandWindow::WaylandWindow(WaylandConnection& connection, Options options, Handlers handlers)
    : _connection(connection),
      _options(std::move(options)),
      _handlers(std::move(handlers)),
      _scales(connection.fractionalScale() != nullptr && connection.viewporter() != nullptr),
      _size(_options.size),
      _floatingSize(_options.size) {
  connection.onOutputsChanged = [this] { outputsChanged(); };
  try {
    _surface = wl_compositor_create_surface(connection.compositor());
    wl_surface_add_listener(_surface, &WindowEvents::kSurfaceListener, this);
    if (connection.fractionalScale() != nullptr && connection.viewporter() != nullptr) {
      _viewport = wp_viewporter_get_viewport(connection.viewporter(), _surface);
      _fractionalScale =
          wp_fractional_scale_manager_v1_get_fractional_scale(connection.fractionalScale(), _surface);
      wp_fractional_scale_v1_add_listener(_fractionalScale, &WindowEvents::kFractionalListener, this);
    }

    _toplevel =
        connection.decorationManager() != nullptr ? serverDecoratedToplevel() : clientDecoratedToplevel();
    outputsChanged();
  } catch (...) {
    release();
    throw;
  }
}

WaylandWindow::~WaylandWindow() {
  release();
}

void WaylandWindow::release() {
  _connection.onOutputsChanged = nullptr;
  if (_frameCallback != nullptr) wl_callback_destroy(_frameCallback);
  _frameCallback = nullptr;
  _toplevel.reset();
  if (_fractionalScale != nullptr) wp_fractional_scale_v1_destroy(_fractionalScale);
  _fractionalScale = nullptr;
  if (_viewport != nullptr) wp_viewport_destroy(_viewport);
  _viewport = nullptr;
  if (_surface != nullptr) wl_surface_destroy(_surface);
  _surface = nullptr;
}

Toplevel::Handlers WaylandWindow::toplevelHandlers() {
  return {.configure = [this](const ToplevelConfigure& configure) { this->configure(configure); },
          .close = [this] { _handlers.closeRequested(); }};
}

std::unique_ptr<Toplevel> WaylandWindow::serverDecoratedToplevel() {
  return std::make_unique<ServerDecoratedToplevel>(
      _connection, _surface,
      ServerDecoratedToplevel::Options{.applicationId = _options.applicationId,
                                       .minimumSize = _options.minimumSize,
                                       .refused = [this] { _decorationsRefused = true; }},
      toplevelHandlers());
}

std::unique_ptr<Toplevel> WaylandWindow::clientDecoratedToplevel() {
  return std::make_unique<ClientDecoratedToplevel>(
      _connection, _surface,
      ClientDecoratedToplevel::Options{.applicationId = _options.applicationId,
                                       .minimumSize = _options.minimumSize},
      toplevelHandlers());
}

void WaylandWindow::map(const std::string& title) {
  // Set before the first commit, so that the window never shows untitled.
  setTitle(title);
  _toplevel->map();
  _mapped = true;
}

void WaylandWindow::setTitle(const std::string& title) {
  _title = title;
  _toplevel->setTitle(title);
}

void WaylandWindow::settleDecorations() {
  if (!_decorationsRefused) return;
  _decorationsRefused = false;
  // Nothing has been attached to the surface yet, so it can become a toplevel that draws its own
  // decorations, once the old one has gone, and be mapped again.
  _toplevel.reset();
  _toplevel = clientDecoratedToplevel();
  map(_title);
}

ResizeEdge WaylandWindow::decorationPointer(const DecorationPointer& event) {
  return _toplevel->pointer(event);
}

void WaylandWindow::configure(const ToplevelConfigure& configure) {
  _maximized = configure.maximized;
  _fullscreen = configure.fullscreen;
  const ContentSize chosen = contentSizeFor(configure, _floatingSize, _options.minimumSize);
  _floatingSize = chosen.floating;
  _toplevel->acknowledge(chosen.size);

  // The configure just acknowledged, and decorations redrawn for it on synchronised subsurfaces, take
  // effect only with the window's next commit. A new size brings a new frame; an unchanged one, such as a
  // change of activation, brings none, so commit now.
  if (_committedScale && chosen.size == _size) wl_surface_commit(_surface);
  _size = chosen.size;
  _configured = true;
  if (_handlers.configured) _handlers.configured();
}

// Rebuilds the whole table, so outputs that went away drop out of the scale too. The constructor
// calls it before any event, and later the connection does.
void WaylandWindow::outputsChanged() {
  const SurfaceScale before = _scales.scale();
  std::map<ScaleTracker::OutputId, int> scales;
  for (const auto& output : _connection.outputs()) scales[output.output] = output.scale;
  _scales.setOutputs(std::move(scales));
  if (_scales.scale() != before && _handlers.scaleChanged) _handlers.scaleChanged();
}

void WaylandWindow::applyGeometry(SurfaceScale scale, PixelSize logicalSize) {
  if (_committedScale == scale && _committedSize == logicalSize) return;
  showAtScale(_connection, _surface, _viewport, scale, logicalSize);
  _committedScale = scale;
  _committedSize = logicalSize;
  _toplevel->setScale(scale);
}

// Must not be called while a frame callback is pending, since _frameCallback is overwritten; the
// host checks waitingForFrame() first. The buffer must stay unchanged until the compositor
// releases it.
void WaylandWindow::present(ShmBuffer& buffer, std::span<const PixelRect> damage, SurfaceScale scale,
                            PixelSize logicalSize) {
  applyGeometry(scale, logicalSize);
  wl_surface_attach(_surface, buffer.buffer(), 0, 0);
  if (_connection.compositorVersion() >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
    for (const PixelRect& rect : damage)
      wl_surface_damage_buffer(_surface, rect.x, rect.y, rect.width, rect.height);
  } else {
    // Older compositors take damage only in surface coordinates, while the rectangles are in
    // buffer pixels, so the whole surface is marked instead.
    wl_surface_damage(_surface, 0, 0, INT32_MAX, INT32_MAX);
  }
  // Asked for before the commit, because the request belongs to the state that the commit applies;
  // after it, the callback would wait for the next one.
  _frameCallback = wl_surface_frame(_surface);
  wl_callback_add_listener(_frameCallback, &WindowEvents::kFrameListener, this);
  wl_surface_commit(_surface);
}

}  // namespace brisk
