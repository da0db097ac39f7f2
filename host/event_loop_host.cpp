/*
 * Runs the turns of the event loop: work first, then at most one frame, then a sleep whose length
 * nextWakeUp() derives from whatever is still pending. Both run() and runUntil() go through
 * loop(), the former without a condition or a time limit.
 */
#include "host/event_loop_host.h"

#include <algorithm>
#include <limits>

namespace brisk {

int millisecondsUntil(std::optional<TimePoint> deadline, TimePoint now) {
  if (!deadline) return -1;
  // Rounded up, since 0.2 ms cut to 0 would spin until the deadline. A deadline already past gives
  // 0, never a negative number, which would mean no limit.
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now).count();
  return static_cast<int>(std::clamp<long long>(wait, 0, std::numeric_limits<int>::max()));
}

EventLoopHost::EventLoopHost(std::function<TimePoint()> now) : _scheduler(std::move(now)) {}

int EventLoopHost::run() {
  loop(nullptr, std::nullopt);
  return 0;
}

bool EventLoopHost::runUntil(const std::function<bool()>& done, Duration timeout) {
  return loop(done, _scheduler.now() + timeout);
}

bool EventLoopHost::loop(const std::function<bool()>& done, std::optional<TimePoint> until) {
  while (_open) {
    dispatchEvents();
    _scheduler.runPostedTasks();
    _scheduler.runDueTimers();
    if (_signals.received()) close();
    if (_open && frameDue()) {
      const NextFrame next = drawFrame();
      // Merely showing the window draws nothing, so it doesn't count as a frame.
      if (next != NextFrame::afterShowing) ++_frameCount;
      if (next == NextFrame::afterInterval) {
        _notBefore = _scheduler.now() + kFrameInterval;
      } else {
        _notBefore.reset();
      }
    }
    // Asked before the window's state, so a condition met in the turn that closes the window still
    // returns true.
    if (done && done()) return true;
    if (!_open || (until && _scheduler.now() >= *until)) return false;
    waitForEvents(nextWakeUp(until));
  }
  return false;
}

bool EventLoopHost::frameDue() const {
  return _scheduler.frameRequested() && readyForFrame() && (!_notBefore || _scheduler.now() >= *_notBefore);
}

std::optional<TimePoint> EventLoopHost::nextWakeUp(std::optional<TimePoint> until) const {
  // Work posted during this turn, by a timer or the frame, must not wait out a sleep.
  if (_scheduler.hasPostedTasks()) return _scheduler.now();
  std::optional<TimePoint> wakeUp = until;
  const auto consider = [&wakeUp](TimePoint deadline) {
    wakeUp = wakeUp ? std::min(*wakeUp, deadline) : deadline;
  };
  if (const auto timer = _scheduler.nextTimerDeadline()) consider(*timer);
  // While the window system holds the frame back, its event is what wakes the loop.
  if (_scheduler.frameRequested() && readyForFrame()) consider(_notBefore.value_or(_scheduler.now()));
  return wakeUp;
}

}  // namespace brisk
