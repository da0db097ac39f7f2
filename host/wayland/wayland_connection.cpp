/*
 * Sets up the client side of a Wayland connection and binds the globals the host draws and takes
 * input with. The constructor makes two round trips: the first hands the registry's globals to
 * handleGlobal(), the second brings what the bound objects say about themselves. Between them,
 * requireGlobals() throws if an indispensable global is absent. The listener structs turn C
 * callbacks into changes of the connection's state and then call its hooks, if set. Afterwards the
 * owner drives it with flush() and dispatchPending(), which both turn a dead connection into a
 * WaylandError.
 */
#include "host/wayland/wayland_connection.h"

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cursor-shape-v1-client-protocol.h"
#include "fractional-scale-v1-client-protocol.h"
#include "host/wayland/compositor_sync.h"
#include "viewporter-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace brisk {
namespace {

// What the host uses of each interface; binding higher would promise to handle events it ignores.
constexpr std::uint32_t kCompositorVersion = 4;
// Pointers and keyboards inherit the version of their seat, so this bounds their events too: a
// pointer at 5 sends frame and axis_source but not axis_value120, which needs 8.
constexpr std::uint32_t kSeatVersion = 5;
// wl_output gains its scale and done events at 2; name and description need 4, so those two
// handlers stay idle.
constexpr std::uint32_t kOutputVersion = 2;
// Tiled states (2) and the bounds a window should fit in (4).
constexpr std::uint32_t kWindowManagerVersion = 4;

// A compositor answers within milliseconds; one that has not within this is taken as stuck.
constexpr std::chrono::milliseconds kSyncAtDisconnect{2000};

// Binds at the lower of the two versions, as asking for more than was offered is a protocol error:
// 6 offered and 4 wanted binds 4, 3 offered and 4 wanted binds 3. `Proxy` must be the type
// `interface` describes, since the cast cannot check it.
template <typename Proxy>
Proxy* bindGlobal(wl_registry* registry, std::uint32_t name, const wl_interface& interface,
                  std::uint32_t offered, std::uint32_t wanted) {
  return static_cast<Proxy*>(wl_registry_bind(registry, name, &interface, std::min(offered, wanted)));
}

std::string hint(const std::string& display) {
  return "; use a compositor that offers it, or unset WAYLAND_DISPLAY (now " + display +
         ") to open the window through X11";
}

// libwayland's own messages (a protocol error the compositor reports, among others), each as one line
// that names the program, as all it prints.
__attribute__((format(printf, 1, 0))) void printLibraryMessage(const char* format, va_list arguments) {
  // The arguments are walked twice, once to measure and once to print, and a va_list that has been
  // read cannot be read again.
  va_list measuring;
  va_copy(measuring, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  if (length < 0) return;
  std::string message(static_cast<std::size_t>(length), '\0');
  // The extra byte is for the terminating zero, which lands on the string's own terminator.
  std::vsnprintf(message.data(), message.size() + 1, format, arguments);
  while (!message.empty() && message.back() == '\n') message.pop_back();
  // Trailing newlines are gone by now, so a space only ever stands between two parts of the
  // message.
  std::replace(message.begin(), message.end(), '\n', ' ');
  std::fprintf(stderr, "brisk: %s\n", message.c_str());
}

}  // namespace

// `data` is the connection in each handler. A scale event only records its value; done, which ends
// a batch of output events, is what tells the hook, so listeners see the whole batch applied.
struct OutputEvents {
  static void geometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                       std::int32_t, const char*, const char*, std::int32_t) {}
  static void mode(void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {}
  static void done(void* data, wl_output*) {
    auto* connection = static_cast<WaylandConnection*>(data);
    if (connection->onOutputsChanged) connection->onOutputsChanged();
  }
  // Outputs are told apart by their proxy. The clamp keeps a factor of 0 or less from reaching
  // code that sizes things by it.
  static void scale(void* data, wl_output* output, std::int32_t factor) {
    auto* connection = static_cast<WaylandConnection*>(data);
    for (auto& known : connection->_outputs) {
      if (known.output == output) known.scale = std::max(factor, 1);
    }
  }
  static void name(void*, wl_output*, const char*) {}
  static void description(void*, wl_output*, const char*) {}

  static constexpr wl_output_listener kListener{geometry, mode, done, scale, name, description};
};

// The pong must carry the serial of the ping it answers. It is only queued here and leaves with
// the next flush.
struct WindowManagerEvents {
  static void ping(void*, xdg_wm_base* windowManager, std::uint32_t serial) {
    xdg_wm_base_pong(windowManager, serial);
  }
  static constexpr xdg_wm_base_listener kListener{ping};
};

struct SeatEvents {
  static void capabilities(void* data, wl_seat*, std::uint32_t capabilities) {
    auto* connection = static_cast<WaylandConnection*>(data);
    // Stored before the hook runs, because WaylandSeat reads the value back through
    // seatCapabilities() from inside it.
    connection->_seatCapabilities = capabilities;
    if (connection->onSeatChanged) connection->onSeatChanged();
  }
  static void name(void*, wl_seat*, const char*) {}

  static constexpr wl_seat_listener kListener{capabilities, name};
};

// A null result means there is no compositor to talk to; one that answers but lacks a required
// global makes the constructor throw instead, and that error passes through to the caller.
std::unique_ptr<WaylandConnection> WaylandConnection::connectToNamedDisplay() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  // Without this check libwayland would fall back to "wayland-0" when the variable is unset.
  if (name == nullptr || *name == '\0') return nullptr;
  // A relative name lives in XDG_RUNTIME_DIR; without one, libwayland would print a line of its own.
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  if (*name != '/' && (runtimeDir == nullptr || *runtimeDir == '\0')) return nullptr;
  // Before connecting, which may have something to say already.
  wl_log_set_handler_client(printLibraryMessage);
  // Given null, libwayland reads WAYLAND_DISPLAY itself; `name` serves only the messages.
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return nullptr;
  return std::make_unique<WaylandConnection>(display, name);
}

WaylandConnection::WaylandConnection(wl_display* display, std::string name)
    : _display(display), _name(std::move(name)) {
  // Static because libwayland keeps the pointer to the listener rather than a copy of it.
  static constexpr wl_registry_listener kRegistryListener{handleGlobal, handleGlobalRemove};
  _registry = wl_display_get_registry(_display);
  wl_registry_add_listener(_registry, &kRegistryListener, this);
  roundTrip();  // the globals
  // The globals present at the start have all been announced once the trip ends, so a pointer
  // still null here means the compositor does not offer that one.
  requireGlobals();
  roundTrip();  // what the bound outputs say about themselves
}

// Proxies need a live display, so disconnecting comes last. Windows must be gone before this runs:
// destroying xdg_wm_base while xdg surfaces made from it exist is a protocol error.
WaylandConnection::~WaylandConnection() {
  for (const Output& output : _outputs) wl_output_destroy(output.output);
  if (_decorationManager != nullptr) zxdg_decoration_manager_v1_destroy(_decorationManager);
  if (_windowManager != nullptr) xdg_wm_base_destroy(_windowManager);
  if (_cursorShape != nullptr) wp_cursor_shape_manager_v1_destroy(_cursorShape);
  if (_fractionalScale != nullptr) wp_fractional_scale_manager_v1_destroy(_fractionalScale);
  if (_viewporter != nullptr) wp_viewporter_destroy(_viewporter);
  if (_subcompositor != nullptr) wl_subcompositor_destroy(_subcompositor);
  if (_seat != nullptr) wl_seat_destroy(_seat);
  if (_shm != nullptr) wl_shm_destroy(_shm);
  if (_compositor != nullptr) wl_compositor_destroy(_compositor);
  wl_registry_destroy(_registry);
  // Disconnecting drops what is still queued, and a compositor that finds the connection closed drops
  // what it has not read yet. Handled first, the objects go one by one, in the order they were destroyed,
  // rather than all at once with the connection. Bounded, for a compositor that no longer answers.
  syncWithCompositor(_display, kSyncAtDisconnect);
  wl_display_disconnect(_display);
}

// Runs during the first round trip and again whenever a global appears later. Where a branch tests
// for null, the first global of its kind wins, so a second seat stays unbound; outputs are all
// kept.
void WaylandConnection::handleGlobal(void* data, wl_registry* registry, std::uint32_t name,
                                     const char* interface, std::uint32_t version) {
  auto* self = static_cast<WaylandConnection*>(data);
  const std::string_view which = interface;
  if (which == wl_compositor_interface.name && self->_compositor == nullptr) {
    // The version in use, not the one on offer: a compositor offering 6 is recorded as 4, the same
    // minimum bindGlobal() takes.
    self->_compositorVersion = std::min(version, kCompositorVersion);
    self->_compositor =
        bindGlobal<wl_compositor>(registry, name, wl_compositor_interface, version, kCompositorVersion);
  } else if (which == wl_shm_interface.name && self->_shm == nullptr) {
    self->_shm = bindGlobal<wl_shm>(registry, name, wl_shm_interface, version, 1);
  } else if (which == wl_seat_interface.name && self->_seat == nullptr) {
    self->_seat = bindGlobal<wl_seat>(registry, name, wl_seat_interface, version, kSeatVersion);
    wl_seat_add_listener(self->_seat, &SeatEvents::kListener, self);
  } else if (which == wl_output_interface.name) {
    self->bindOutput(name, version);
  } else if (which == wl_subcompositor_interface.name && self->_subcompositor == nullptr) {
    self->_subcompositor =
        bindGlobal<wl_subcompositor>(registry, name, wl_subcompositor_interface, version, 1);
  } else if (which == wp_viewporter_interface.name) {
    self->_viewporter = bindGlobal<wp_viewporter>(registry, name, wp_viewporter_interface, version, 1);
  } else if (which == wp_fractional_scale_manager_v1_interface.name) {
    self->_fractionalScale = bindGlobal<wp_fractional_scale_manager_v1>(
        registry, name, wp_fractional_scale_manager_v1_interface, version, 1);
  } else if (which == wp_cursor_shape_manager_v1_interface.name) {
    self->_cursorShape = bindGlobal<wp_cursor_shape_manager_v1>(
        registry, name, wp_cursor_shape_manager_v1_interface, version, 1);
  } else if (which == xdg_wm_base_interface.name && self->_windowManager == nullptr) {
    self->_windowManager =
        bindGlobal<xdg_wm_base>(registry, name, xdg_wm_base_interface, version, kWindowManagerVersion);
    xdg_wm_base_add_listener(self->_windowManager, &WindowManagerEvents::kListener, self);
  } else if (which == zxdg_decoration_manager_v1_interface.name && self->_decorationManager == nullptr) {
    self->_decorationManager = bindGlobal<zxdg_decoration_manager_v1>(
        registry, name, zxdg_decoration_manager_v1_interface, version, 1);
  }
}

// `name` is the registry's number for the global, not a text. Only outputs are looked up by it, so
// the removal of anything else returns without effect.
void WaylandConnection::handleGlobalRemove(void* data, wl_registry*, std::uint32_t name) {
  auto* self = static_cast<WaylandConnection*>(data);
  const auto gone = std::find_if(self->_outputs.begin(), self->_outputs.end(),
                                 [name](const Output& output) { return output.name == name; });
  if (gone == self->_outputs.end()) return;
  wl_output_destroy(gone->output);
  self->_outputs.erase(gone);
  // Called after the erase, so that the hook reads a list without the output that went.
  if (self->onOutputsChanged) self->onOutputsChanged();
}

// The output counts as scale 1 until its scale event arrives. That event is dispatched after this
// returns, when the entry it looks for is in the list.
void WaylandConnection::bindOutput(std::uint32_t name, std::uint32_t version) {
  auto* output = bindGlobal<wl_output>(_registry, name, wl_output_interface, version, kOutputVersion);
  wl_output_add_listener(output, &OutputEvents::kListener, this);
  _outputs.push_back({output, name, 1});
}

// Blocks until the compositor has handled everything sent so far. Events that arrive meanwhile are
// dispatched, so the handlers above run inside this call.
void WaylandConnection::roundTrip() {
  if (wl_display_roundtrip(_display) < 0) throwConnectionError();
}

// A seat is not demanded: without one the capabilities stay 0 and the window simply gets no input
// devices.
void WaylandConnection::requireGlobals() const {
  const auto require = [this](bool present, const char* what) {
    if (!present) throw WaylandError("the Wayland compositor offers no " + std::string(what) + hint(_name));
  };
  require(_compositor != nullptr, "wl_compositor");
  require(_shm != nullptr, "wl_shm (shared-memory buffers)");
  require(_windowManager != nullptr, "xdg_wm_base (xdg-shell windows)");
}

// On EAGAIN the unsent requests stay queued, and the caller tries again once the socket is
// writable. Any other error is final and throws.
bool WaylandConnection::flush() {
  if (wl_display_flush(_display) >= 0) return true;
  if (errno == EAGAIN) return false;
  throwConnectionError();
}

// Runs the handlers of events already queued without reading the socket; reading is the job of
// whoever waits on it.
void WaylandConnection::dispatchPending() {
  if (wl_display_dispatch_pending(_display) < 0) throwConnectionError();
}

// EPROTO means the compositor sent an error event, whose interface and code go into the message.
// Any other error is worded by strerror(), with EPIPE standing in when the display has recorded
// none, so that the text does not report success.
void WaylandConnection::throwConnectionError() const {
  const int error = wl_display_get_error(_display);
  if (error == EPROTO) {
    const wl_interface* interface = nullptr;
    std::uint32_t id = 0;
    const std::uint32_t code = wl_display_get_protocol_error(_display, &interface, &id);
    throw WaylandError("the Wayland compositor (" + _name + ") rejected a request of " +
                       (interface != nullptr ? interface->name : "an unknown interface") + " (error " +
                       std::to_string(code) + "); this is a fault in the program, please report it");
  }
  throw WaylandError("lost the connection to the Wayland compositor (" + _name +
                     "): " + std::strerror(error != 0 ? error : EPIPE));
}

}  // namespace brisk
