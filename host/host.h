#pragma once

#include <chrono>

#include "core/scheduler.h"
#include "render/view_tree.h"

namespace brisk {

/// How often frames come while something animates: 60 per second.
inline constexpr Duration kFrameInterval = std::chrono::microseconds(16'667);

/// What every host gives the application: one view tree, the scheduler that drives it, and an event loop.
/// A host makes its tree the current one when it is constructed, so that runApplication() finds it.
class Host {
 public:
  virtual ~Host() = default;

  virtual ViewTree& viewTree() = 0;
  virtual Scheduler& scheduler() = 0;
  /// Runs the event loop until the window closes (headless: until nothing is left to do). Returns the
  /// process exit status.
  virtual int run() = 0;
};

}  // namespace brisk
