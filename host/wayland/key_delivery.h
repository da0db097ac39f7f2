#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "core/scheduler.h"
#include "host/wayland/key_repeat.h"
#include "host/window_accessibility.h"
#include "render/input.h"

namespace brisk {

class XkbKeyboard;

/// What becomes of a Wayland keyboard's presses and releases: each is offered to screen readers first;
/// one they leave to the window becomes the toolkit's key event, and a key held after its press reached
/// the window repeats (Wayland leaves repeating to the client).
class KeyDelivery {
 public:
  struct Handlers {
    /// Every press and release first, for screen readers: its key event, and the repeat a press starts,
    /// wait for `deliver`, which the handler runs or drops.
    std::function<void(const DeviceKey&, std::function<void()> deliver)> offerKey;
    /// The key events of presses and releases delivered, and the repeats of a held one.
    std::function<void(const KeyEvent&)> key;
  };

  /// Reads keys through `keyboard`'s keymap and modifiers, which must outlive this.
  KeyDelivery(const XkbKeyboard& keyboard, Scheduler& scheduler, Handlers handlers);

  /// wl_keyboard.repeat_info: `rate` presses per second (0 turns repeating off) after `delay` ms.
  void setRepeatRate(std::int32_t rate, std::int32_t delay) { _repeat.setRate(rate, delay); }
  /// wl_keyboard.key: Linux input code `key` went down or up at `timeMs`.
  void key(std::uint32_t key, bool pressed, std::uint32_t timeMs);
  /// The window lost the keyboard: nothing repeats, not even a press still being offered.
  void stop();

 private:
  /// The key down now, and which press put it there.
  struct Held {
    std::uint32_t key = 0;
    std::uint64_t press = 0;
  };

  const XkbKeyboard& _keyboard;
  Handlers _handlers;
  KeyRepeat _repeat;
  std::uint64_t _presses = 0;
  std::optional<Held> _held;
};

}  // namespace brisk
