#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/scheduler.h"
#include "render/input.h"

namespace brisk {

/// Repeats a held key at the rate the compositor gives (Wayland leaves repeating to the client), on the
/// scheduler's timers, so that an idle keyboard costs no wake-ups. Each repeated press carries
/// KeyEvent::repeat; the view tree decides which keys act on it.
class KeyRepeat {
 public:
  /// `deliver` gets each repeated press.
  KeyRepeat(Scheduler& scheduler, std::function<void(const KeyEvent&)> deliver);
  KeyRepeat(const KeyRepeat&) = delete;
  KeyRepeat& operator=(const KeyRepeat&) = delete;
  ~KeyRepeat();

  /// wl_keyboard.repeat_info: `rate` presses per second (0 turns repeating off) after `delay` ms.
  void setRate(std::int32_t rate, std::int32_t delay);
  /// Key `key` went down with `event`; starts repeating it when `repeatable` (the keymap's say). Any other
  /// key going down stops the repeat, as on other desktops.
  void pressed(std::uint32_t key, const KeyEvent& event, bool repeatable);
  /// Key `key` went up: stops repeating it.
  void released(std::uint32_t key);
  /// Stops whatever repeats (keyboard focus left).
  void stop();

 private:
  static constexpr std::int32_t kMaxRate = 1000;

  void schedule(Duration delay);

  Scheduler& _scheduler;
  std::function<void(const KeyEvent&)> _deliver;
  std::int32_t _rate = 25;
  Duration _delay = std::chrono::milliseconds(600);
  std::optional<std::uint32_t> _key;
  KeyEvent _event;
  std::optional<Scheduler::TimerId> _timer;
};

}  // namespace brisk
