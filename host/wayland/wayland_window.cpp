#include "host/wayland/wayland_window.h"

#include <libdecor.h>
#include <wayland-client.h>

#include <algorithm>
#include <climits>

#include "fractional-scale-v1-client-protocol.h"
#include "host/wayland/shm_buffer.h"
#include "host/wayland/wayland_connection.h"
#include "viewporter-client-protocol.h"

namespace brisk {
namespace {

// libdecor reports errors without saying for which window; there is only ever one.
WaylandWindow* gWindow = nullptr;

constexpr std::uint32_t kTiled = LIBDECOR_WINDOW_STATE_TILED_LEFT | LIBDECOR_WINDOW_STATE_TILED_RIGHT |
                                 LIBDECOR_WINDOW_STATE_TILED_TOP | LIBDECOR_WINDOW_STATE_TILED_BOTTOM;

}  // namespace

struct WindowEvents {
  static void decorError(libdecor*, libdecor_error, const char* message) {
    if (gWindow != nullptr && !gWindow->_failure)
      gWindow->_failure = std::string("the Wayland compositor cannot show the window: ") + message;
  }
  static libdecor_interface decorInterface;

  static void configure(libdecor_frame* frame, libdecor_configuration* configuration, void* data) {
    static_cast<WaylandWindow*>(data)->configure(frame, configuration);
  }
  static void close(libdecor_frame*, void* data) {
    static_cast<WaylandWindow*>(data)->_handlers.closeRequested();
  }
  // Decorations drawn on synchronised subsurfaces show only with the window's next commit.
  static void commit(libdecor_frame*, void* data) {
    wl_surface_commit(static_cast<WaylandWindow*>(data)->_surface);
  }
  static void dismissPopup(libdecor_frame*, const char*, void*) {}
  static libdecor_frame_interface frameInterface;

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

  static void preferredScale(void* data, wp_fractional_scale_v1*, std::uint32_t numerator) {
    auto* window = static_cast<WaylandWindow*>(data);
    const SurfaceScale before = window->scale();
    window->_scales.setPreferredFraction(numerator);
    if (window->scale() != before) window->_handlers.scaleChanged();
  }
  static constexpr wp_fractional_scale_v1_listener kFractionalListener{preferredScale};

  static void frameDone(void* data, wl_callback* callback, std::uint32_t) {
    auto* window = static_cast<WaylandWindow*>(data);
    wl_callback_destroy(callback);
    if (window->_frameCallback == callback) window->_frameCallback = nullptr;
    ++window->_framesAskedFor;
  }
  static constexpr wl_callback_listener kFrameListener{frameDone};
};

libdecor_interface WindowEvents::decorInterface{.error = decorError};
libdecor_frame_interface WindowEvents::frameInterface{
    .configure = configure, .close = close, .commit = commit, .dismiss_popup = dismissPopup};

WaylandWindow::WaylandWindow(WaylandConnection& connection, Options options, Handlers handlers)
    : _connection(connection),
      _options(std::move(options)),
      _handlers(std::move(handlers)),
      _scales(connection.fractionalScale() != nullptr && connection.viewporter() != nullptr),
      _size(_options.size),
      _floatingSize(_options.size) {
  gWindow = this;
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

    _decor = libdecor_new(connection.display(), &WindowEvents::decorInterface);
    if (_decor == nullptr) throw WaylandError("could not start libdecor for the window's decorations");
    _frame = libdecor_decorate(_decor, _surface, &WindowEvents::frameInterface, this);
    if (_frame == nullptr) throw WaylandError(_failure.value_or("could not make the window a toplevel"));
    libdecor_frame_set_app_id(_frame, _options.applicationId.c_str());
    libdecor_frame_set_min_content_size(_frame, _options.minimumSize.width, _options.minimumSize.height);
    // The decoration plug-in learns the compositor's globals from answers still to come; until they have
    // come, it cannot even be taken down again.
    if (wl_display_roundtrip(connection.display()) < 0) connection.throwConnectionError();
    if (_failure) throw WaylandError(*_failure);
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
  if (_frame != nullptr) libdecor_frame_unref(_frame);
  _frame = nullptr;
  if (_fractionalScale != nullptr) wp_fractional_scale_v1_destroy(_fractionalScale);
  _fractionalScale = nullptr;
  if (_viewport != nullptr) wp_viewport_destroy(_viewport);
  _viewport = nullptr;
  if (_surface != nullptr) wl_surface_destroy(_surface);
  _surface = nullptr;
  if (_decor != nullptr) libdecor_unref(_decor);
  _decor = nullptr;
  if (gWindow == this) gWindow = nullptr;
}

void WaylandWindow::map(const std::string& title) {
  // Set before the first commit, so that the window never shows untitled.
  libdecor_frame_set_title(_frame, title.c_str());
  libdecor_frame_map(_frame);
  _mapped = true;
}

void WaylandWindow::setTitle(const std::string& title) {
  libdecor_frame_set_title(_frame, title.c_str());
}

void WaylandWindow::dispatchDecorations() {
  // Handles what the connection has read, and gives a decoration plug-in's own event sources their turn.
  if (libdecor_dispatch(_decor, 0) < 0) _connection.throwConnectionError();
}

std::optional<int> WaylandWindow::decorationsFd() const {
  const int fd = libdecor_get_fd(_decor);
  if (fd < 0 || fd == wl_display_get_fd(_connection.display())) return std::nullopt;
  return fd;
}

void WaylandWindow::configure(libdecor_frame* frame, libdecor_configuration* configuration) {
  libdecor_window_state state = LIBDECOR_WINDOW_STATE_NONE;
  if (libdecor_configuration_get_window_state(configuration, &state)) {
    _maximized = (state & LIBDECOR_WINDOW_STATE_MAXIMIZED) != 0;
    _fullscreen = (state & LIBDECOR_WINDOW_STATE_FULLSCREEN) != 0;
  }
  const bool floating = !_maximized && !_fullscreen && (state & kTiled) == 0;

  int width = 0;
  int height = 0;
  libdecor_configuration_get_content_size(configuration, frame, &width, &height);
  // Zero leaves the size to the window: the one it had when it last floated.
  if (width <= 0) width = _floatingSize.width;
  if (height <= 0) height = _floatingSize.height;
  if (floating) {
    width = std::max(width, _options.minimumSize.width);
    height = std::max(height, _options.minimumSize.height);
    _floatingSize = {width, height};
  }

  libdecor_state* contentState = libdecor_state_new(width, height);
  libdecor_frame_commit(frame, contentState, configuration);
  libdecor_state_free(contentState);

  // The configure just acknowledged, and decorations redrawn for it on synchronised subsurfaces (whose old
  // buffers the plug-in has already destroyed), take effect only with the window's next commit. A new size
  // brings a new frame; an unchanged one, such as a change of activation, brings none, so commit now.
  const PixelSize configured{width, height};
  if (_committedScale && configured == _size) wl_surface_commit(_surface);
  _size = configured;
  _configured = true;
  if (_handlers.configured) _handlers.configured();
}

void WaylandWindow::outputsChanged() {
  const SurfaceScale before = _scales.scale();
  std::map<ScaleTracker::OutputId, int> scales;
  for (const auto& output : _connection.outputs()) scales[output.output] = output.scale;
  _scales.setOutputs(std::move(scales));
  if (_scales.scale() != before && _handlers.scaleChanged) _handlers.scaleChanged();
}

void WaylandWindow::applyGeometry(SurfaceScale scale, PixelSize logicalSize) {
  if (_committedScale == scale && _committedSize == logicalSize) return;
  if (_connection.compositorVersion() >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION)
    wl_surface_set_buffer_scale(_surface, scale.bufferScale());
  if (_viewport != nullptr) {
    if (scale.usesViewport()) {
      wp_viewport_set_destination(_viewport, logicalSize.width, logicalSize.height);
    } else {
      wp_viewport_set_destination(_viewport, -1, -1);
    }
  }
  _committedScale = scale;
  _committedSize = logicalSize;
}

void WaylandWindow::present(ShmBuffer& buffer, std::span<const PixelRect> damage, SurfaceScale scale,
                            PixelSize logicalSize) {
  applyGeometry(scale, logicalSize);
  wl_surface_attach(_surface, buffer.buffer(), 0, 0);
  if (_connection.compositorVersion() >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
    for (const PixelRect& rect : damage)
      wl_surface_damage_buffer(_surface, rect.x, rect.y, rect.width, rect.height);
  } else {
    wl_surface_damage(_surface, 0, 0, INT32_MAX, INT32_MAX);
  }
  _frameCallback = wl_surface_frame(_surface);
  wl_callback_add_listener(_frameCallback, &WindowEvents::kFrameListener, this);
  wl_surface_commit(_surface);
}

}  // namespace brisk
