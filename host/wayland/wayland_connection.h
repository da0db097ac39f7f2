#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct wl_compositor;
struct wl_display;
struct wl_output;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct wp_cursor_shape_manager_v1;
struct wp_fractional_scale_manager_v1;
struct wl_subcompositor;
struct wp_viewporter;
struct xdg_wm_base;
struct zxdg_decoration_manager_v1;

namespace brisk {

/// The compositor cannot be used, or went away. what() is one line for the user that names what is
/// missing and what to do.
class WaylandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A connection to a Wayland compositor and the globals the window host uses. Optional globals
/// (subcompositor, viewporter, fractional scale, cursor shape, decoration manager) are null when the
/// compositor does not offer them. It answers the compositor's pings, which ask whether the program still
/// responds.
class WaylandConnection {
 public:
  /// One wl_output and the scale it last announced.
  struct Output {
    wl_output* output = nullptr;
    std::uint32_t name = 0;
    int scale = 1;
  };

  /// Connects to the compositor that WAYLAND_DISPLAY names. nullptr when the variable is unset or empty,
  /// or when no compositor answers there. From the first call on, the lines libwayland prints itself start
  /// with "brisk: ", as every line the program prints.
  static std::unique_ptr<WaylandConnection> connectToNamedDisplay();

  /// Takes over `display` and learns its globals. Throws WaylandError when one the host needs is missing.
  WaylandConnection(wl_display* display, std::string name);
  WaylandConnection(const WaylandConnection&) = delete;
  WaylandConnection& operator=(const WaylandConnection&) = delete;
  ~WaylandConnection();

  wl_display* display() const { return _display; }
  /// The socket's name, such as "wayland-0", for messages.
  const std::string& name() const { return _name; }

  wl_compositor* compositor() const { return _compositor; }
  /// The version of wl_compositor bound: damage in buffer coordinates needs 4.
  std::uint32_t compositorVersion() const { return _compositorVersion; }
  wl_shm* shm() const { return _shm; }
  wl_seat* seat() const { return _seat; }
  /// For surfaces placed relative to the window's, such as the decorations it draws.
  wl_subcompositor* subcompositor() const { return _subcompositor; }
  wp_viewporter* viewporter() const { return _viewporter; }
  wp_fractional_scale_manager_v1* fractionalScale() const { return _fractionalScale; }
  wp_cursor_shape_manager_v1* cursorShape() const { return _cursorShape; }
  /// xdg-shell's window manager, through which a surface becomes a desktop window.
  xdg_wm_base* windowManager() const { return _windowManager; }
  /// The xdg-decoration manager, through which the compositor offers to decorate windows itself.
  zxdg_decoration_manager_v1* decorationManager() const { return _decorationManager; }
  const std::vector<Output>& outputs() const { return _outputs; }
  /// What the seat has (wl_seat capability bits): known from the start, as the seat says it at once.
  std::uint32_t seatCapabilities() const { return _seatCapabilities; }

  /// Called when an output appears, changes scale or goes away.
  std::function<void()> onOutputsChanged;
  /// Called when the seat gains or loses its pointer or keyboard.
  std::function<void()> onSeatChanged;

  /// Sends what is queued. Returns false when the socket is full (wait until it is writable) and throws
  /// WaylandError when the connection is gone.
  bool flush();
  /// Handles the events already read. Throws WaylandError when the connection is gone.
  void dispatchPending();
  /// Throws the WaylandError that says how the connection was lost, or that the compositor rejected a
  /// request (a fault in this program, named so that it can be reported).
  [[noreturn]] void throwConnectionError() const;

 private:
  static void handleGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                           std::uint32_t version);
  static void handleGlobalRemove(void* data, wl_registry* registry, std::uint32_t name);
  void bindOutput(std::uint32_t name, std::uint32_t version);
  void roundTrip();
  void requireGlobals() const;

  friend struct OutputEvents;
  friend struct SeatEvents;

  wl_display* _display;
  std::string _name;
  wl_registry* _registry = nullptr;
  wl_compositor* _compositor = nullptr;
  std::uint32_t _compositorVersion = 0;
  wl_shm* _shm = nullptr;
  wl_seat* _seat = nullptr;
  std::uint32_t _seatCapabilities = 0;
  wl_subcompositor* _subcompositor = nullptr;
  wp_viewporter* _viewporter = nullptr;
  wp_fractional_scale_manager_v1* _fractionalScale = nullptr;
  wp_cursor_shape_manager_v1* _cursorShape = nullptr;
  xdg_wm_base* _windowManager = nullptr;
  zxdg_decoration_manager_v1* _decorationManager = nullptr;
  std::vector<Output> _outputs;
};

}  // namespace brisk
