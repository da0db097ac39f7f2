#pragma once

#include <functional>
#include <optional>

#include "core/scheduler.h"
#include "host/host.h"
#include "host/termination_signals.h"

namespace brisk {

/// How long a sleep until `deadline` lasts, in whole milliseconds rounded up, as poll(2) and SDL take it;
/// -1 (no limit) without a deadline.
int millisecondsUntil(std::optional<TimePoint> deadline, TimePoint now);

/// A host whose window system feeds the one event loop that every window host shares. Each turn handles
/// what the window system has delivered, runs the tasks posted so far and the timers that are due, draws
/// a frame when one is requested and the window system takes it, and then sleeps until the next thing to
/// do: an event, a timer, the next frame, work posted from another thread (which wakes the sleep through
/// the scheduler's wake-up), or a termination signal, after which the loop ends as if the window had
/// closed. A subclass adds its window system through the four functions below.
class EventLoopHost : public Host {
 public:
  Scheduler& scheduler() final { return _scheduler; }
  /// Runs the loop until the window closes or the process is asked to end; returns 0.
  int run() override;
  bool runUntil(const std::function<bool()>& done, Duration timeout) final;
  bool isOpen() const final { return _open; }
  int frameCount() const final { return _frameCount; }

 protected:
  /// What drawFrame() did, and so how the next frame is paced.
  enum class NextFrame {
    /// Drawn; the window system says when it wants the next (a Wayland frame callback).
    whenAsked,
    /// Drawn; the next comes kFrameInterval after this one.
    afterInterval,
    /// Nothing drawn: the window had to be shown first, and the window system's answer wakes the loop.
    afterShowing,
  };

  /// `now` tells the time: the steady clock, or one that a test moves by hand.
  explicit EventLoopHost(std::function<TimePoint()> now = [] { return Clock::now(); });

  /// Ends the loop after this turn: the window closed.
  void close() { _open = false; }
  /// Readable once a termination signal has come: a sleep watches it along with its own events.
  int terminationSignalsFd() const { return _signals.fd(); }

  /// Handles what the window system has delivered so far, without waiting for more. Throws when the
  /// window system has gone away.
  virtual void dispatchEvents() = 0;
  /// Whether the window system takes a frame now: false while it holds frames back (a compositor that has
  /// not asked for the next, a server still reading the last one's pixels); its event then wakes the loop.
  virtual bool readyForFrame() const = 0;
  /// Draws a frame and shows what it changed; or, while the window is not shown, shows it.
  virtual NextFrame drawFrame() = 0;
  /// Sleeps until the window system has something to handle, another thread posts work, a termination
  /// signal comes, or `deadline` passes (none: no limit).
  virtual void waitForEvents(std::optional<TimePoint> deadline) = 0;

 private:
  bool loop(const std::function<bool()>& done, std::optional<TimePoint> until);
  bool frameDue() const;
  std::optional<TimePoint> nextWakeUp(std::optional<TimePoint> until) const;

  Scheduler _scheduler;
  TerminationSignals _signals;
  bool _open = true;
  int _frameCount = 0;
  std::optional<TimePoint> _notBefore;
};

}  // namespace brisk
