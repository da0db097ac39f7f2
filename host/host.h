#pragma once

#include <chrono>
#include <functional>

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
  /// Runs the event loop until the window closes or the process is asked to end (SIGTERM, SIGINT,
  /// SIGHUP); headless, until nothing is left to do. Returns the process exit status: 0. Throws when the
  /// window system goes away; what() is one line for the user.
  virtual int run() = 0;
  /// Runs the event loop until `done` returns true (checked once per turn, before the loop sleeps), the
  /// window closes, or `timeout` passes on the scheduler's clock. Returns whether `done` returned true.
  virtual bool runUntil(const std::function<bool()>& done, Duration timeout) = 0;
  /// False once the window has closed, or the process was asked to end.
  virtual bool isOpen() const = 0;
  /// Frames drawn since the window opened.
  virtual int frameCount() const = 0;
};

}  // namespace brisk
