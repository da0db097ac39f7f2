#pragma once

#include <functional>

#include "core/scheduler.h"

namespace brisk {

/// One scheduler ticker, registered only while an animation runs and removed when it stops or when the
/// owner goes away, so an idle component leaves nothing scheduled.
class AnimationTicker {
 public:
  AnimationTicker() = default;
  AnimationTicker(const AnimationTicker&) = delete;
  AnimationTicker& operator=(const AnimationTicker&) = delete;
  ~AnimationTicker() { stop(); }

  /// Calls `tick` with the frame time at every frame until stop(); does nothing while already running.
  void start(Scheduler& scheduler, std::function<void(TimePoint)> tick);
  void stop();
  bool running() const { return _id != 0; }

 private:
  Scheduler* _scheduler = nullptr;
  Scheduler::TickerId _id = 0;
};

}  // namespace brisk
