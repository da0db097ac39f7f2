/*
 * Pairs registering a scheduler callback with removing it; a zero id means stopped, which makes
 * repeated calls harmless.
 */
#include "core/animation_ticker.h"

namespace brisk {

void AnimationTicker::start(Scheduler& scheduler, std::function<void(TimePoint)> tick) {
  if (running()) return;
  // Kept by pointer, so the scheduler must outlive a running ticker.
  _scheduler = &scheduler;
  _id = scheduler.addTicker(std::move(tick));
}

void AnimationTicker::stop() {
  if (!running()) return;
  _scheduler->removeTicker(_id);
  _id = 0;
}

}  // namespace brisk
