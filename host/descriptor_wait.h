#pragma once

#include <poll.h>

#include <optional>
#include <span>
#include <vector>

#include "core/scheduler.h"

namespace brisk {

/// The sleep of a window host whose window system speaks through file descriptors (X11, Wayland): one
/// poll(2) over those, an event descriptor that the scheduler's wake-up writes to when another thread
/// posts work (Scheduler::postFromAnyThread), and the termination signals' descriptor. Make it before any
/// other thread can post, and destroy it after they have stopped.
class DescriptorWait {
 public:
  /// Becomes `scheduler`'s wake-up. Throws std::runtime_error when no event descriptor can be made.
  DescriptorWait(Scheduler& scheduler, int signalsFd);
  DescriptorWait(const DescriptorWait&) = delete;
  DescriptorWait& operator=(const DescriptorWait&) = delete;
  ~DescriptorWait();

  /// Sleeps until one of `watched` is ready (their revents say which), work is posted from another thread,
  /// a termination signal comes, or `deadline` (none: no limit) passes on the scheduler's clock.
  void wait(std::span<pollfd> watched, std::optional<TimePoint> deadline);

 private:
  Scheduler& _scheduler;
  int _wakeFd;
  int _signalsFd;
  std::vector<pollfd> _polled;  // kept to spare an allocation per sleep
};

}  // namespace brisk
