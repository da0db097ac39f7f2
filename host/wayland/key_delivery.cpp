#include "host/wayland/key_delivery.h"

#include "host/xkb/xkb_keyboard.h"

namespace brisk {

KeyDelivery::KeyDelivery(const XkbKeyboard& keyboard, Scheduler& scheduler, Handlers handlers)
    : _keyboard(keyboard),
      _handlers(std::move(handlers)),
      _repeat(scheduler, [this](const KeyEvent& event) { _handlers.key(event); }) {}

void KeyDelivery::key(std::uint32_t key, bool pressed, std::uint32_t timeMs) {
  // Wayland key codes are Linux input codes; X keyboard codes, which the keymap speaks, start 8 higher.
  const std::uint32_t keycode = key + 8;
  const auto event = _keyboard.keyEvent(keycode, pressed);
  const bool repeatable = _keyboard.repeats(keycode);
  // Whatever screen readers make of it, a key going up ends its repeat and one going down any other, now.
  if (pressed) {
    _repeat.stop();
    _held = Held{key, ++_presses};
  } else {
    _repeat.released(key);
    if (_held && _held->key == key) _held.reset();
  }
  _handlers.offerKey(_keyboard.deviceKey(keycode, pressed, timeMs),
                     [this, event, pressed, repeatable, press = _presses] {
                       if (!event) return;
                       _handlers.key(*event);
                       // Only while this very press is still held: its release may have come meanwhile.
                       if (pressed && _held && _held->press == press)
                         _repeat.pressed(_held->key, *event, repeatable);
                     });
}

void KeyDelivery::stop() {
  _repeat.stop();
  _held.reset();
}

}  // namespace brisk
