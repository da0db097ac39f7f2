#include "host/wayland/libdecor_toplevel.h"

#include <libdecor.h>
#include <stdlib.h>
#include <wayland-client.h>

#include "core/assert.h"
#include "host/wayland/wayland_connection.h"

namespace brisk {
namespace {

// libdecor reports errors without saying for which toplevel; there is only ever one.
LibdecorToplevel* gToplevel = nullptr;

constexpr std::uint32_t kTiled = LIBDECOR_WINDOW_STATE_TILED_LEFT | LIBDECOR_WINDOW_STATE_TILED_RIGHT |
                                 LIBDECOR_WINDOW_STATE_TILED_TOP | LIBDECOR_WINDOW_STATE_TILED_BOTTOM;

}  // namespace

struct LibdecorEvents {
  static void error(libdecor*, libdecor_error, const char* message) {
    if (gToplevel == nullptr || gToplevel->_failure) return;
    gToplevel->_failure = std::string("the Wayland compositor cannot show the window: ") + message;
    gToplevel->_handlers.failed(*gToplevel->_failure);
  }
  static libdecor_interface decorInterface;

  static void configure(libdecor_frame* frame, libdecor_configuration* configuration, void* data) {
    auto* self = static_cast<LibdecorToplevel*>(data);
    libdecor_window_state state = LIBDECOR_WINDOW_STATE_NONE;
    if (libdecor_configuration_get_window_state(configuration, &state)) {
      self->_states.maximized = (state & LIBDECOR_WINDOW_STATE_MAXIMIZED) != 0;
      self->_states.fullscreen = (state & LIBDECOR_WINDOW_STATE_FULLSCREEN) != 0;
      self->_states.tiled = (state & kTiled) != 0;
    }
    ToplevelConfigure configure = self->_states;
    int width = 0;
    int height = 0;
    if (libdecor_configuration_get_content_size(configuration, frame, &width, &height))
      configure.size = {width, height};
    self->_configuration = configuration;
    self->_handlers.configure(configure);
    self->_configuration = nullptr;
  }
  static void close(libdecor_frame*, void* data) { static_cast<LibdecorToplevel*>(data)->_handlers.close(); }
  // Decorations drawn on synchronised subsurfaces show only with the window's next commit.
  static void commit(libdecor_frame*, void* data) {
    wl_surface_commit(static_cast<LibdecorToplevel*>(data)->_surface);
  }
  static void dismissPopup(libdecor_frame*, const char*, void*) {}
  static libdecor_frame_interface frameInterface;
};

libdecor_interface LibdecorEvents::decorInterface{.error = error};
libdecor_frame_interface LibdecorEvents::frameInterface{
    .configure = configure, .close = close, .commit = commit, .dismiss_popup = dismissPopup};

LibdecorToplevel::LibdecorToplevel(WaylandConnection& connection, wl_surface* surface, Options options,
                                   Handlers handlers)
    : _connection(connection), _surface(surface), _handlers(std::move(handlers)) {
  gToplevel = this;
  try {
    // Where the compositor decorates windows, libdecor asks it to through an object that it never
    // destroys, an orphan once the toplevel goes. It comes in here only once the compositor has asked the
    // window to decorate itself: this tells it not to ask. It reads it as its registry's globals come,
    // in the round trip below. Left set: each change of the environment races with threads that read it.
    if (connection.decorationManager() != nullptr) setenv("LIBDECOR_FORCE_CSD", "1", 1);
    _decor = libdecor_new(connection.display(), &LibdecorEvents::decorInterface);
    if (_decor == nullptr) throw WaylandError("could not start libdecor for the window's decorations");
    _frame = libdecor_decorate(_decor, _surface, &LibdecorEvents::frameInterface, this);
    if (_frame == nullptr) throw WaylandError(_failure.value_or("could not make the window a toplevel"));
    libdecor_frame_set_app_id(_frame, options.applicationId.c_str());
    libdecor_frame_set_min_content_size(_frame, options.minimumSize.width, options.minimumSize.height);
    // The decoration plug-in learns the compositor's globals from answers still to come; until they have
    // come, it cannot even be taken down again.
    if (wl_display_roundtrip(connection.display()) < 0) connection.throwConnectionError();
    if (_failure) throw WaylandError(*_failure);
  } catch (...) {
    release();
    throw;
  }
}

LibdecorToplevel::~LibdecorToplevel() {
  release();
}

void LibdecorToplevel::release() {
  if (_frame != nullptr) libdecor_frame_unref(_frame);
  _frame = nullptr;
  if (_decor != nullptr) libdecor_unref(_decor);
  _decor = nullptr;
  if (gToplevel == this) gToplevel = nullptr;
}

void LibdecorToplevel::setTitle(const std::string& title) {
  libdecor_frame_set_title(_frame, title.c_str());
}

void LibdecorToplevel::map() {
  libdecor_frame_map(_frame);
}

void LibdecorToplevel::acknowledge(PixelSize size) {
  BRISK_ASSERT(_configuration != nullptr, "acknowledge() answers a configure: call it from the handler.");
  libdecor_state* state = libdecor_state_new(size.width, size.height);
  libdecor_frame_commit(_frame, state, _configuration);
  libdecor_state_free(state);
}

void LibdecorToplevel::dispatch() {
  // Handles what the connection has read, and gives a decoration plug-in's own event sources their turn.
  if (libdecor_dispatch(_decor, 0) < 0) _connection.throwConnectionError();
}

std::optional<int> LibdecorToplevel::fd() const {
  const int fd = libdecor_get_fd(_decor);
  if (fd < 0 || fd == wl_display_get_fd(_connection.display())) return std::nullopt;
  return fd;
}

}  // namespace brisk
