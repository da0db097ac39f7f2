#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/scheduler.h"
#include "host/seat_events.h"
#include "host/wayland/key_delivery.h"
#include "host/wayland/pointer_cursor.h"
#include "host/wayland/toplevel.h"
#include "host/xkb/xkb_keyboard.h"

struct wl_keyboard;
struct wl_pointer;
struct wl_surface;

namespace brisk {

class WaylandConnection;

/// The seat's pointer and keyboard, turned into the toolkit's events for one window. What the pointer
/// does over the window's other surfaces (the decorations it draws) goes to onDecorationPointer.
class WaylandSeat {
 public:
  /// Listens to the connection's seat, if it has one, on behalf of `window`, and tells `events`; a held
  /// key's repeats go straight to `events.key`. `cursorScale` gives the window's scale rounded up to a
  /// whole number, for the cursor's pixels.
  WaylandSeat(WaylandConnection& connection, wl_surface* window, Scheduler& scheduler, SeatEvents events,
              std::function<int()> cursorScale);
  WaylandSeat(const WaylandSeat&) = delete;
  WaylandSeat& operator=(const WaylandSeat&) = delete;
  ~WaylandSeat();

  /// The window's scale changed: the arrow over it is drawn again at the new one. (A compositor may say
  /// the pointer entered before it says which output the window is on.)
  void scaleChanged();
  /// Compiles the keymap the compositor sent, if it has not been yet. Compiling a compositor's keymap
  /// takes milliseconds, so it waits until the host calls this once the first frame is on its way, or
  /// until a key needs it.
  void compileKeymap();

  /// The pointer over a surface of the client's other than the window's content; returns the edge whose
  /// resize cursor shows there, or none for the arrow.
  std::function<ResizeEdge(const DecorationPointer&)> onDecorationPointer;

 private:
  friend struct PointerEvents;
  friend struct KeyboardEvents;

  void updateDevices();
  /// `tellWindow`: deliver a leave if the pointer was inside (not while going away).
  void releasePointer(bool tellWindow);
  void releaseKeyboard();
  void setKeyboardFocused(bool focused);
  void deliverPointer(PointerPhase phase);
  void tellDecoration(DecorationPointer event);

  WaylandConnection& _connection;
  wl_surface* _window;
  SeatEvents _events;
  std::function<int()> _cursorScale;
  wl_pointer* _pointer = nullptr;
  std::unique_ptr<PointerCursor> _cursor;
  bool _pointerInside = false;
  wl_surface* _decorationSurface = nullptr;         // the other surface the pointer is over, if any
  ResizeEdge _decorationCursor = ResizeEdge::none;  // the cursor shown over it
  std::uint32_t _enterSerial = 0;  // of the pointer's last entry, which setting a cursor names
  bool _buttonHeld = false;
  Point _pointerPosition;
  wl_keyboard* _keyboard = nullptr;
  bool _keyboardFocused = false;
  bool _keymapReported = false;
  // A keymap sent and not compiled yet: its file, and its size.
  int _pendingKeymapFd = -1;
  std::uint32_t _pendingKeymapSize = 0;
  // The modifiers last said: depressed, latched, locked, group.
  std::array<std::uint32_t, 4> _modifiers{};
  XkbKeyboard _xkb;
  KeyDelivery _keys;
};

}  // namespace brisk
