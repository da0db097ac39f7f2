/*
 * Turns the raw X events of one window into pointer, key and focus callbacks. The constructor sets
 * up XKB before any event is taken, because key events are read through the keymap loaded there.
 * After that handle() is the way in: it sorts events by code, hands unknown codes to
 * handleKeyboardEvent(), and returns false for what belongs to another window. The button and
 * crossing branches share _buttonHeld and _pointerInside, so that a leave held back during a press
 * is told at the release.
 */
#include "host/x11/x11_seat.h"

#include <xcb/xcb_cursor.h>
// The XKB protocol header names a field `explicit`, which C++ keeps for itself.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
#include <xkbcommon/xkbcommon-x11.h>

#include <cstdio>

#include "host/x11/x11_connection.h"

namespace brisk::x11 {
namespace {

constexpr std::uint8_t kLeftButton = 1;

// What the keyboard tells: a new keyboard, a new keymap, new modifiers or group.
constexpr std::uint16_t kKeyboardEvents =
    XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY | XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
// A change to any of these parts makes handleKeyboardEvent() load the whole keymap again.
constexpr std::uint16_t kMapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS |
                                    XCB_XKB_MAP_PART_MODIFIER_MAP | XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS |
                                    XCB_XKB_MAP_PART_KEY_ACTIONS | XCB_XKB_MAP_PART_VIRTUAL_MODS |
                                    XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
constexpr std::uint16_t kStateParts = XCB_XKB_STATE_PART_MODIFIER_BASE | XCB_XKB_STATE_PART_MODIFIER_LATCH |
                                      XCB_XKB_STATE_PART_MODIFIER_LOCK | XCB_XKB_STATE_PART_GROUP_BASE |
                                      XCB_XKB_STATE_PART_GROUP_LATCH | XCB_XKB_STATE_PART_GROUP_LOCK;

void reportKeyboardFailure(const char* what) {
  std::fprintf(stderr, "brisk: the keyboard will not work: %s\n", what);
}

}  // namespace

Seat::Seat(Connection& connection, xcb_window_t window, SeatEvents events,
           std::function<double()> devicePixelRatio)
    : _connection(connection),
      _window(window),
      _events(std::move(events)),
      _devicePixelRatio(std::move(devicePixelRatio)) {
  setUpKeyboard();
}

Seat::~Seat() {
  if (_cursor != XCB_NONE) xcb_free_cursor(_connection.get(), _cursor);
}

// A failure here is printed and not thrown, so the pointer goes on working. When XKB or the core
// keyboard is missing, _xkbEvent stays empty and handleKeyboardEvent() takes nothing.
void Seat::setUpKeyboard() {
  xcb_connection_t* c = _connection.get();
  std::uint8_t firstEvent = 0;
  if (!xkb_x11_setup_xkb_extension(c, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                   XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &firstEvent,
                                   nullptr)) {
    reportKeyboardFailure("the X server has no XKB extension");
    return;
  }
  _keyboardDevice = xkb_x11_get_core_keyboard_device_id(c);
  if (_keyboardDevice < 0) {
    reportKeyboardFailure("the X server names no core keyboard");
    return;
  }
  _xkbEvent = firstEvent;
  const auto device = static_cast<xcb_xkb_device_spec_t>(_keyboardDevice);
  // In each pair the "affect" mask picks the bits to change and the other gives their new values,
  // so the same mask in both switches those bits on.
  xcb_xkb_select_events_details_t details{};
  details.affectNewKeyboard = XCB_XKB_NKN_DETAIL_KEYCODES;
  details.newKeyboardDetails = XCB_XKB_NKN_DETAIL_KEYCODES;
  details.affectState = kStateParts;
  details.stateDetails = kStateParts;
  // Selected before the keymap is loaded: a change made while it loads then still arrives as an
  // event and loads it again.
  xcb_xkb_select_events_aux(c, device, kKeyboardEvents, 0, 0, kMapParts, kMapParts, &details);
  // A held key then comes as presses without releases between them, which tells a repeat from a new press.
  xcb_xkb_per_client_flags(c, device, XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                           XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0);
  loadKeymap();
}

// Runs at setup and again whenever the keyboard or its map changes. The state is read from the
// device, so modifiers already held or locked are in it. On failure setKeymap() is not called.
void Seat::loadKeymap() {
  xcb_connection_t* c = _connection.get();
  xkb_keymap* keymap =
      xkb_x11_keymap_new_from_device(_xkb.context(), c, _keyboardDevice, XKB_KEYMAP_COMPILE_NO_FLAGS);
  xkb_state* state = keymap != nullptr ? xkb_x11_state_new_from_device(keymap, c, _keyboardDevice) : nullptr;
  if (state == nullptr) {
    xkb_keymap_unref(keymap);
    reportKeyboardFailure("the X server's keymap cannot be read");
    return;
  }
  _xkb.setKeymap(keymap, state);
}

void Seat::setCursor() {
  // A cursor already loaded is kept. After a failure _cursor is still XCB_NONE, so a later call
  // tries again.
  if (_cursor != XCB_NONE) return;
  xcb_connection_t* c = _connection.get();
  xcb_cursor_context_t* context = nullptr;
  if (xcb_cursor_context_new(c, const_cast<xcb_screen_t*>(&_connection.screen()), &context) < 0) return;
  // Themes name the arrow "default" (the cursor specification's name) or "left_ptr" (X11's).
  for (const char* name : {"default", "left_ptr"}) {
    _cursor = xcb_cursor_load_cursor(context, name);
    if (_cursor != XCB_NONE) break;
  }
  xcb_cursor_context_free(context);
  if (_cursor != XCB_NONE) xcb_change_window_attributes(c, _window, XCB_CW_CURSOR, &_cursor);
}

bool Seat::handle(const xcb_generic_event_t& event) {
  // The top bit marks events sent by another client and is masked off: 0x84 and 0x04 are both a
  // button press. Errors have code 0 and match no case here.
  switch (event.response_type & 0x7F) {
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: {
      const auto& button = reinterpret_cast<const xcb_button_press_event_t&>(event);
      if (button.event != _window) return false;
      // Other buttons are taken but not told, and must not touch _buttonHeld: a right release
      // during a left drag would otherwise end the drag.
      if (button.detail != kLeftButton) return true;
      // Set before the delivery, since deliverPointer() reads it: a down carries buttons 1, an up
      // carries 0.
      _buttonHeld = (event.response_type & 0x7F) == XCB_BUTTON_PRESS;
      deliverPointer(_buttonHeld ? PointerPhase::down : PointerPhase::up, button.event_x, button.event_y);
      // Released outside: the leave that the press held back.
      if (!_buttonHeld && !_pointerInside) deliverPointer(PointerPhase::leave, 0, 0);
      return true;
    }
    case XCB_MOTION_NOTIFY: {
      const auto& motion = reinterpret_cast<const xcb_motion_notify_event_t&>(event);
      if (motion.event != _window) return false;
      deliverPointer(PointerPhase::move, motion.event_x, motion.event_y);
      return true;
    }
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY: {
      const auto& crossing = reinterpret_cast<const xcb_enter_notify_event_t&>(event);
      if (crossing.event != _window) return false;
      // Crossings into the window's children (it has none) and those a grab's end repeats change nothing.
      if (crossing.detail == XCB_NOTIFY_DETAIL_INFERIOR || crossing.mode == XCB_NOTIFY_MODE_UNGRAB)
        return true;
      // An entry is told as a move to where the pointer came in. A leave during a press is only
      // noted here: press, leave, release gives down, then up and leave together at the release.
      _pointerInside = (event.response_type & 0x7F) == XCB_ENTER_NOTIFY;
      if (_pointerInside) {
        deliverPointer(PointerPhase::move, crossing.event_x, crossing.event_y);
      } else if (!_buttonHeld) {
        deliverPointer(PointerPhase::leave, 0, 0);
      }
      return true;
    }
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
      const auto& key = reinterpret_cast<const xcb_key_press_event_t&>(event);
      if (key.event != _window) return false;
      const bool pressed = (event.response_type & 0x7F) == XCB_KEY_PRESS;
      // Tested before the bit is set, or every press would look like a repeat. Press, press,
      // release, press gives repeat false, true, false, false.
      const bool repeat = pressed && _keysDown.test(key.detail);
      _keysDown.set(key.detail, pressed);
      auto keyEvent = _xkb.keyEvent(key.detail, pressed);
      if (keyEvent) keyEvent->repeat = repeat;
      DeviceKey device = _xkb.deviceKey(key.detail, pressed, key.time);
      // Only the low eight bits are modifiers; buttons and group lie above them. Shift with the
      // left button held is 0x101, which leaves 0x01.
      device.modifiers = key.state & 0xFF;  // what the server says was held, exactly
      // keyEvent is captured by value, so the function does not depend on this branch's locals,
      // but it does need the Seat to be alive.
      _events.offerKey(device, [this, keyEvent] {
        if (keyEvent) _events.key(*keyEvent);
      });
      return true;
    }
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: {
      const auto& focus = reinterpret_cast<const xcb_focus_in_event_t&>(event);
      if (focus.event != _window) return false;
      // These details tell of focus that follows the pointer or moves to or from a child, not of
      // the window itself gaining or losing it by name.
      if (focus.detail == XCB_NOTIFY_DETAIL_POINTER || focus.detail == XCB_NOTIFY_DETAIL_INFERIOR)
        return true;
      const bool focused = (event.response_type & 0x7F) == XCB_FOCUS_IN;
      // Releases that happen while another window has the keyboard do not come here; a bit left
      // set would mark the next press of that key as a repeat.
      if (!focused) _keysDown.reset();
      _events.keyboardFocus(focused);
      return true;
    }
    default:
      return handleKeyboardEvent(event);
  }
}

bool Seat::handleKeyboardEvent(const xcb_generic_event_t& event) {
  // All XKB events share one event code, and xkbType tells them apart. The fields beyond the
  // common start are read only in the state case, where the cast is the event's real type.
  if (!_xkbEvent || (event.response_type & 0x7F) != *_xkbEvent) return false;
  // Every XKB event starts with its kind and, after the time, the device it is about.
  const auto& state = reinterpret_cast<const xcb_xkb_state_notify_event_t&>(event);
  if (state.deviceID != _keyboardDevice) return true;
  switch (state.xkbType) {
    case XCB_XKB_NEW_KEYBOARD_NOTIFY:
    case XCB_XKB_MAP_NOTIFY:
      loadKeymap();
      break;
    case XCB_XKB_STATE_NOTIFY:
      _xkb.setModifiers(state.baseMods, state.latchedMods, state.lockedMods, state.lockedGroup);
      break;
    default:
      break;
  }
  return true;
}

// The ratio is asked for at each event, so a change takes effect at once. At ratio 2, device point
// (101, 50) becomes (50.5, 25).
void Seat::deliverPointer(PointerPhase phase, std::int16_t x, std::int16_t y) {
  const double logicalPerDevice = 1.0 / _devicePixelRatio();
  _events.pointer({phase, {x * logicalPerDevice, y * logicalPerDevice}, _buttonHeld ? 1 : 0});
}

}  // namespace brisk::x11
