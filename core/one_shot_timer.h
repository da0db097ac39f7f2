#pragma once

#include <functional>

#include "core/scheduler.h"

namespace brisk {

/// A scheduler timer that its owner may restart or cancel, and that is cancelled when the owner goes away.
class OneShotTimer {
 public:
  OneShotTimer() = default;
  OneShotTimer(const OneShotTimer&) = delete;
  OneShotTimer& operator=(const OneShotTimer&) = delete;
  ~OneShotTimer() { cancel(); }

  /// Runs `callback` once, `delay` from now; a pending run is cancelled first.
  void start(Scheduler& scheduler, Duration delay, std::function<void()> callback);
  void cancel();
  bool pending() const { return _id != 0; }

 private:
  Scheduler* _scheduler = nullptr;
  Scheduler::TimerId _id = 0;
};

}  // namespace brisk
