/*
 * Wraps a scheduler timer so that at most one run is pending, with id 0 meaning none.
 */
#include "core/one_shot_timer.h"

namespace brisk {

void OneShotTimer::start(Scheduler& scheduler, Duration delay, std::function<void()> callback) {
  cancel();
  _scheduler = &scheduler;
  _id = scheduler.startTimer(delay, [this, callback = std::move(callback)] {
    // Cleared before the callback, so that a callback which calls start() again keeps its new id.
    _id = 0;
    callback();
  });
}

void OneShotTimer::cancel() {
  if (!pending()) return;
  _scheduler->cancelTimer(_id);
  _id = 0;
}

}  // namespace brisk
