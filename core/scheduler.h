#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace brisk {

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;
using Duration = Clock::duration;

/// The UI thread's queue of work: posted tasks, one-shot timers, frame requests and animation tickers.
/// The host's event loop drives it and sleeps whenever it reports nothing to do.
class Scheduler {
 public:
  using TimerId = std::uint64_t;
  using TickerId = std::uint64_t;

  /// `now` tells the time; the headless host passes a clock it moves by hand.
  explicit Scheduler(std::function<TimePoint()> now = [] { return Clock::now(); });

  TimePoint now() const { return _now(); }

  /// Runs `task` on a later turn of the loop, after the tasks posted before it.
  void post(std::function<void()> task);
  /// The same from any thread: the one member that may be called off the UI thread. Wakes the loop
  /// through the function given to setWakeUp().
  void postFromAnyThread(std::function<void()> task);
  /// How another thread wakes the host's loop when it sleeps; called after each postFromAnyThread().
  /// Set it before any other thread can post.
  void setWakeUp(std::function<void()> wakeUp) { _wakeUp = std::move(wakeUp); }
  /// Runs `callback` once, `delay` from now, unless cancelled first.
  TimerId startTimer(Duration delay, std::function<void()> callback);
  void cancelTimer(TimerId id);

  /// Asks for a frame; asking again before it comes changes nothing.
  void requestFrame() { _frameRequested = true; }
  bool frameRequested() const { return _frameRequested; }

  /// Calls `tick` with the frame time at every frame until removed. Frames keep coming while any
  /// ticker is registered, and stop, with no timer left behind, when the last one goes.
  TickerId addTicker(std::function<void(TimePoint)> tick);
  void removeTicker(TickerId id);
  bool animating() const { return !_tickers.empty(); }

  // For the host's loop:

  /// Runs the tasks that were posted before this call; returns whether there were any.
  bool runPostedTasks();
  /// Runs the timers that are due; returns whether any ran.
  bool runDueTimers();
  /// Starts a frame: clears the request and runs the tickers.
  void beginFrame(TimePoint frameTime);
  /// When the loop must wake up next for a timer, if any is pending.
  std::optional<TimePoint> nextTimerDeadline() const;
  bool hasPostedTasks() const { return !_tasks.empty() || _hasForeignTasks.load(std::memory_order_acquire); }

 private:
  std::function<TimePoint()> _now;
  std::deque<std::function<void()>> _tasks;
  std::multimap<TimePoint, std::pair<TimerId, std::function<void()>>> _timers;
  std::map<TickerId, std::function<void(TimePoint)>> _tickers;
  std::uint64_t _nextId = 1;
  bool _frameRequested = false;
  std::function<void()> _wakeUp;
  std::mutex _foreignMutex;
  std::vector<std::function<void()>> _foreignTasks;  // posted from other threads
  std::atomic<bool> _hasForeignTasks = false;
};

}  // namespace brisk
