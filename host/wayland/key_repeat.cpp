/*
 * Keeps at most one timer waiting: a press arms it with the delay, and each firing arms the next
 * until the key's release, another press or a rate of 0 cancels it.
 */
#include "host/wayland/key_repeat.h"

#include <algorithm>

namespace brisk {

KeyRepeat::KeyRepeat(Scheduler& scheduler, std::function<void(const KeyEvent&)> deliver)
    : _scheduler(scheduler), _deliver(std::move(deliver)) {}

KeyRepeat::~KeyRepeat() {
  stop();
}

void KeyRepeat::setRate(std::int32_t rate, std::int32_t delay) {
  // A rate beyond what a screen can show would only flood the loop.
  _rate = std::clamp(rate, 0, kMaxRate);
  _delay = std::chrono::milliseconds(std::max(delay, 0));
  if (_rate == 0) stop();
}

void KeyRepeat::pressed(std::uint32_t key, const KeyEvent& event, bool repeatable) {
  stop();
  if (!repeatable || _rate == 0) return;
  _key = key;
  _event = event;
  _event.repeat = true;
  schedule(_delay);
}

void KeyRepeat::released(std::uint32_t key) {
  if (_key == key) stop();
}

void KeyRepeat::stop() {
  if (_timer) _scheduler.cancelTimer(*_timer);
  _timer.reset();
  _key.reset();
}

void KeyRepeat::schedule(Duration delay) {
  _timer = _scheduler.startTimer(delay, [this] {
    _timer.reset();
    // Armed before delivering, so that a stop() from the handler cancels it. At rate 25 the
    // interval is 40 ms; _rate is never 0 here, as setRate() then stops the timer.
    schedule(std::chrono::duration_cast<Duration>(std::chrono::seconds(1)) / _rate);
    _deliver(_event);
  });
}

}  // namespace brisk
