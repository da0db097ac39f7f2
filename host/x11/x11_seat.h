#pragma once

#include <xcb/xcb.h>

#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/geometry.h"
#include "host/seat_events.h"
#include "host/xkb/xkb_keyboard.h"

namespace brisk::x11 {

class Connection;

/// The pointer and keyboard as the window sees them, turned into the toolkit's events. Between a press
/// and its release the server sends the window every pointer event wherever the pointer goes (its
/// implicit grab), so a press dragged off the window and back still ends in the window, and leaving is
/// told only once the button is up. Keys go through the user's keymap (xkbcommon-x11, followed when it
/// changes); held keys are marked as repeats, as the server reports them with detectable auto-repeat.
/// The arrow over the window comes from the cursor theme.
class Seat {
 public:
  /// Tells `events` what happens in `window`; `devicePixelRatio` gives device pixels per logical pixel now.
  Seat(Connection& connection, xcb_window_t window, SeatEvents events,
       std::function<double()> devicePixelRatio);
  Seat(const Seat&) = delete;
  Seat& operator=(const Seat&) = delete;
  ~Seat();

  /// Shows the theme's arrow over the window.
  void setCursor();

  /// Takes the input events for the window, and the keyboard's own (XKB). Returns whether `event` was one.
  bool handle(const xcb_generic_event_t& event);

 private:
  void setUpKeyboard();
  void loadKeymap();
  bool handleKeyboardEvent(const xcb_generic_event_t& event);
  void deliverPointer(PointerPhase phase, std::int16_t x, std::int16_t y);

  Connection& _connection;
  xcb_window_t _window;
  SeatEvents _events;
  std::function<double()> _devicePixelRatio;
  XkbKeyboard _xkb;
  std::optional<std::uint8_t> _xkbEvent;  // the first XKB event code, once the extension is set up
  std::int32_t _keyboardDevice = -1;
  std::bitset<256> _keysDown;
  bool _buttonHeld = false;
  bool _pointerInside = false;
  xcb_cursor_t _cursor = XCB_NONE;
};

}  // namespace brisk::x11
