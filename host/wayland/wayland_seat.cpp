/*
 * Turns the seat's pointer and keyboard events into calls on the window's SeatEvents and on the
 * hook for decorations. updateDevices() creates and releases the devices as the seat's
 * capabilities change, and the listener structs update the seat's state before passing an event
 * on. The pointer is over the content, over one decoration surface or over neither, and that state
 * decides where motion and buttons go. A keymap is only stored on arrival; compileKeymap() must
 * run before keys can be translated.
 */
#include "host/wayland/wayland_seat.h"

#include <linux/input-event-codes.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <utility>

#include "host/wayland/keymap_file.h"
#include "host/wayland/wayland_connection.h"

namespace brisk {

struct PointerEvents {
  static WaylandSeat& seat(void* data) { return *static_cast<WaylandSeat*>(data); }

  static void enter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
                    wl_fixed_t y) {
    WaylandSeat& self = seat(data);
    self._pointerInside = surface == self._window;
    // At most one of _pointerInside and _decorationSurface is set. Both stay unset for a null
    // surface, which stands for one already destroyed, and the event ends there.
    self._decorationSurface = self._pointerInside || surface == nullptr ? nullptr : surface;
    if (!self._pointerInside && self._decorationSurface == nullptr) return;
    // Kept because setting a cursor needs the serial of the latest entry, also when the scale or
    // the resize edge changes later.
    self._enterSerial = serial;
    const Point position{wl_fixed_to_double(x), wl_fixed_to_double(y)};
    if (self._decorationSurface != nullptr) {
      self.tellDecoration({.kind = DecorationPointer::Kind::enter, .position = position, .serial = serial});
      return;
    }
    self._cursor->show(serial, self._cursorScale());
    // A press that began elsewhere does not count as held here.
    self._buttonHeld = false;
    self._pointerPosition = position;
    self.deliverPointer(PointerPhase::move);
  }
  static void leave(void* data, wl_pointer*, std::uint32_t, wl_surface* surface) {
    WaylandSeat& self = seat(data);
    if (surface != nullptr && surface == self._decorationSurface) {
      // Told before the surface is forgotten, since tellDecoration() fills the event from
      // _decorationSurface.
      self.tellDecoration({.kind = DecorationPointer::Kind::leave});
      self._decorationSurface = nullptr;
      return;
    }
    if (surface != self._window || !self._pointerInside) return;
    self._pointerInside = false;
    // Cleared first, so that the leave reports no button down.
    self._buttonHeld = false;
    self.deliverPointer(PointerPhase::leave);
  }
  static void motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    WaylandSeat& self = seat(data);
    const Point position{wl_fixed_to_double(x), wl_fixed_to_double(y)};
    if (self._decorationSurface != nullptr) {
      self.tellDecoration({.kind = DecorationPointer::Kind::motion, .position = position});
      return;
    }
    if (!self._pointerInside) return;
    self._pointerPosition = position;
    self.deliverPointer(PointerPhase::move);
  }
  static void button(void* data, wl_pointer*, std::uint32_t serial, std::uint32_t timeMs,
                     std::uint32_t button, std::uint32_t state) {
    WaylandSeat& self = seat(data);
    // Decorations get every button with its code and serial; the content below gets only the left
    // one.
    if (self._decorationSurface != nullptr) {
      self.tellDecoration({.kind = DecorationPointer::Kind::button,
                           .serial = serial,
                           .button = button,
                           .pressed = state == WL_POINTER_BUTTON_STATE_PRESSED,
                           .timeMs = timeMs});
      return;
    }
    if (!self._pointerInside || button != BTN_LEFT) return;
    // Updated before delivery, which derives the button count from it: a press reports 1, a
    // release 0.
    self._buttonHeld = state == WL_POINTER_BUTTON_STATE_PRESSED;
    self.deliverPointer(self._buttonHeld ? PointerPhase::down : PointerPhase::up);
  }
  // Scrolling is ignored, but the slots must be filled: libwayland aborts when an event finds a
  // null handler.
  static void axis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
  static void frame(void*, wl_pointer*) {}
  static void axisSource(void*, wl_pointer*, std::uint32_t) {}
  static void axisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
  static void axisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
  static void axisValue120(void*, wl_pointer*, std::uint32_t, std::int32_t) {}

  static constexpr wl_pointer_listener kListener{enter, leave,      motion,   button,       axis,
                                                 frame, axisSource, axisStop, axisDiscrete, axisValue120};
};

struct KeyboardEvents {
  static WaylandSeat& seat(void* data) { return *static_cast<WaylandSeat*>(data); }

  // The descriptor belongs to the receiver, so each path closes it or keeps it for later.
  static void keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
    WaylandSeat& self = seat(data);
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
      close(fd);
      return;
    }
    // Compiled when first needed, or once the first frame is on its way (compileKeymap()).
    if (self._pendingKeymapFd >= 0) close(self._pendingKeymapFd);
    // A newer keymap replaces one that was never compiled, whose descriptor has just been closed.
    self._pendingKeymapFd = fd;
    self._pendingKeymapSize = size;
  }
  static void enter(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array*) {
    WaylandSeat& self = seat(data);
    self.setKeyboardFocused(surface == self._window);
  }
  static void leave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
    WaylandSeat& self = seat(data);
    self.setKeyboardFocused(false);
    // The releases of keys still held go elsewhere from now on, so a repeat would otherwise have
    // nothing to end it.
    self._keys.stop();
  }
  static void key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t timeMs, std::uint32_t key,
                  std::uint32_t state) {
    WaylandSeat& self = seat(data);
    if (!self._keyboardFocused) return;
    // Returns at once unless a keymap is waiting, so calling it for each key costs next to
    // nothing.
    self.compileKeymap();
    self._keys.key(key, state == WL_KEYBOARD_KEY_STATE_PRESSED, timeMs);
  }
  static void modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                        std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
    WaylandSeat& self = seat(data);
    // Remembered as well as applied, because modifiers can arrive while the keymap is still
    // uncompiled; compileKeymap() applies them again.
    self._modifiers = {depressed, latched, locked, group};
    self._xkb.setModifiers(depressed, latched, locked, group);
  }
  static void repeatInfo(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
    seat(data)._keys.setRepeatRate(rate, delay);
  }

  static constexpr wl_keyboard_listener kListener{keymap, enter, leave, key, modifiers, repeatInfo};
};

// _keys takes its callbacks from _events, not from `events`, which has been moved from by then.
WaylandSeat::WaylandSeat(WaylandConnection& connection, wl_surface* window, Scheduler& scheduler,
                         SeatEvents events, std::function<int()> cursorScale)
    : _connection(connection),
      _window(window),
      _events(std::move(events)),
      _cursorScale(std::move(cursorScale)),
      _keys(_xkb, scheduler, {.offerKey = _events.offerKey, .key = _events.key}) {
  connection.onSeatChanged = [this] { updateDevices(); };
  // The capabilities came while the connection was being made, before this hook was set, so the
  // devices present at the start are picked up here.
  updateDevices();
}

WaylandSeat::~WaylandSeat() {
  _connection.onSeatChanged = nullptr;
  // The window is going away with us: nobody is left to tell.
  _events.keyboardFocus = nullptr;
  // False keeps the window and its decorations from being sent a last leave.
  releasePointer(false);
  releaseKeyboard();
}

// Shows the cursor again with the serial of the last entry. Over a decoration it keeps the resize
// edge last chosen there.
void WaylandSeat::scaleChanged() {
  if (_pointerInside && _cursor) _cursor->show(_enterSerial, _cursorScale());
  if (_decorationSurface != nullptr && _cursor)
    _cursor->show(_enterSerial, _cursorScale(), _decorationCursor);
}

// Can be called repeatedly: a device that exists is left alone and a missing one is released at
// most once. Going from pointer and keyboard (3) to pointer alone (1) only releases the keyboard.
void WaylandSeat::updateDevices() {
  const std::uint32_t capabilities = _connection.seatCapabilities();
  const bool hasPointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  const bool hasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  if (hasPointer && _pointer == nullptr) {
    _pointer = wl_seat_get_pointer(_connection.seat());
    wl_pointer_add_listener(_pointer, &PointerEvents::kListener, this);
    _cursor = std::make_unique<PointerCursor>(_connection, _pointer);
  } else if (!hasPointer) {
    releasePointer(true);
  }
  if (hasKeyboard && _keyboard == nullptr) {
    _keyboard = wl_seat_get_keyboard(_connection.seat());
    wl_keyboard_add_listener(_keyboard, &KeyboardEvents::kListener, this);
  } else if (!hasKeyboard) {
    releaseKeyboard();
  }
}

void WaylandSeat::releasePointer(bool tellWindow) {
  if (_pointer == nullptr) return;
  // The leaves go out before the state they depend on is reset, and the cursor goes before the
  // pointer it was made with.
  if (_pointerInside && tellWindow) deliverPointer(PointerPhase::leave);
  if (_decorationSurface != nullptr && tellWindow) tellDecoration({.kind = DecorationPointer::Kind::leave});
  _pointerInside = false;
  _decorationSurface = nullptr;
  _cursor.reset();
  // The release request, which tells the compositor, exists only from a later version of the
  // interface; before it, just the client's proxy can be destroyed.
  if (wl_pointer_get_version(_pointer) >= WL_POINTER_RELEASE_SINCE_VERSION) {
    wl_pointer_release(_pointer);
  } else {
    wl_pointer_destroy(_pointer);
  }
  _pointer = nullptr;
}

void WaylandSeat::compileKeymap() {
  if (_pendingKeymapFd < 0) return;
  // The exchange clears the descriptor first, so a keymap that fails is not tried again and this
  // object does not close it a second time.
  const auto error = setKeymapFromFile(_xkb, std::exchange(_pendingKeymapFd, -1), _pendingKeymapSize);
  // Reported once per seat, however many later keymaps fail as well.
  if (error && !_keymapReported) {
    std::fprintf(stderr, "brisk: the keyboard will not work: %s\n", error->c_str());
    _keymapReported = true;
  }
  // What the compositor said of the modifiers meanwhile needed a keymap to take effect.
  _xkb.setModifiers(_modifiers[0], _modifiers[1], _modifiers[2], _modifiers[3]);
}

void WaylandSeat::releaseKeyboard() {
  // Comes before the null check, so that a waiting descriptor is closed in either case.
  if (_pendingKeymapFd >= 0) close(std::exchange(_pendingKeymapFd, -1));
  if (_keyboard == nullptr) return;
  _keys.stop();
  // Tells the window it lost the focus, except during destruction, when the callback has already
  // been cleared.
  setKeyboardFocused(false);
  if (wl_keyboard_get_version(_keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
    wl_keyboard_release(_keyboard);
  } else {
    wl_keyboard_destroy(_keyboard);
  }
  _keyboard = nullptr;
}

// Passes on changes only: a leave after focus is already gone stays silent.
void WaylandSeat::setKeyboardFocused(bool focused) {
  if (focused == _keyboardFocused) return;
  _keyboardFocused = focused;
  if (_events.keyboardFocus) _events.keyboardFocus(focused);
}

void WaylandSeat::tellDecoration(DecorationPointer event) {
  event.surface = _decorationSurface;
  const ResizeEdge edge = onDecorationPointer ? onDecorationPointer(event) : ResizeEdge::none;
  // After a leave the pointer is no longer on the surface, so there is no cursor to set.
  if (event.kind == DecorationPointer::Kind::leave) return;
  // Each entry sets a cursor; within the surface, only a change of it does.
  if (event.kind == DecorationPointer::Kind::enter || edge != _decorationCursor)
    _cursor->show(_enterSerial, _cursorScale(), edge);
  // Compared with on the next event: moving along one edge asks for no new cursor, reaching a
  // corner asks for one.
  _decorationCursor = edge;
}

// A leave, an up or a down repeats the last known position, since those events bring none of their
// own.
void WaylandSeat::deliverPointer(PointerPhase phase) {
  _events.pointer({phase, _pointerPosition, _buttonHeld ? 1 : 0});
}

}  // namespace brisk
