#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/scheduler.h"
#include "host/wayland/key_delivery.h"
#include "host/wayland/pointer_cursor.h"
#include "host/xkb/xkb_keyboard.h"
#include "render/input.h"

struct wl_keyboard;
struct wl_pointer;
struct wl_surface;

namespace brisk {

class WaylandConnection;

/// The seat's pointer and keyboard, turned into the toolkit's events for one window. Events for other
/// surfaces (the decorations' own) are left to their owners.
class WaylandSeat {
 public:
  struct Handlers {
    std::function<void(const PointerEvent&)> pointer;
    /// Every key press and release first, for screen readers: the seat's own handling of it (the key
    /// event, if the key makes one, and the repeat of a held one) waits for `deliver`, which the handler
    /// runs or drops. Repeats the seat makes of a held key go straight to `key`.
    std::function<void(const DeviceKey&, std::function<void()> deliver)> offerKey;
    std::function<void(const KeyEvent&)> key;
    /// The window gained (true) or lost the keyboard: whether it is the active window.
    std::function<void(bool)> keyboardFocus;
    /// The window's scale, rounded up to a whole number, for the cursor's pixels.
    std::function<int()> cursorScale;
  };

  /// Listens to the connection's seat, if it has one, on behalf of `window`.
  WaylandSeat(WaylandConnection& connection, wl_surface* window, Scheduler& scheduler, Handlers handlers);
  WaylandSeat(const WaylandSeat&) = delete;
  WaylandSeat& operator=(const WaylandSeat&) = delete;
  ~WaylandSeat();

  /// The window's scale changed: the arrow over it is drawn again at the new one. (A compositor may say
  /// the pointer entered before it says which output the window is on.)
  void scaleChanged();

 private:
  friend struct PointerEvents;
  friend struct KeyboardEvents;

  void updateDevices();
  /// `tellWindow`: deliver a leave if the pointer was inside (not while going away).
  void releasePointer(bool tellWindow);
  void releaseKeyboard();
  void setKeyboardFocused(bool focused);
  void deliverPointer(PointerPhase phase);

  WaylandConnection& _connection;
  wl_surface* _window;
  Handlers _handlers;
  wl_pointer* _pointer = nullptr;
  std::unique_ptr<PointerCursor> _cursor;
  bool _pointerInside = false;
  std::uint32_t _enterSerial = 0;  // of the pointer's last entry, which setting a cursor names
  bool _buttonHeld = false;
  Point _pointerPosition;
  wl_keyboard* _keyboard = nullptr;
  bool _keyboardFocused = false;
  bool _keymapReported = false;
  XkbKeyboard _xkb;
  KeyDelivery _keys;
};

}  // namespace brisk
