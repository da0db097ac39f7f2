/*
 * Holds the work that the host's loop runs in turns: posted tasks, due timers and frame tickers.
 * Tasks from other threads wait in a separate locked list until runPostedTasks() moves them behind
 * the UI thread's own queue. Everything except postFromAnyThread() works on unlocked state and
 * belongs to the UI thread.
 */
#include "core/scheduler.h"

#include <vector>

namespace brisk {

Scheduler::Scheduler(std::function<TimePoint()> now) : _now(std::move(now)) {}

void Scheduler::post(std::function<void()> task) {
  _tasks.push_back(std::move(task));
}

Scheduler::TimerId Scheduler::startTimer(Duration delay, std::function<void()> callback) {
  // Timers and tickers share one counter that starts at 1, which leaves 0 free for OneShotTimer to
  // mean "no timer".
  const TimerId id = _nextId++;
  // The multimap sorts by deadline and keeps timers with equal deadlines in the order they were
  // started.
  _timers.emplace(now() + delay, std::make_pair(id, std::move(callback)));
  return id;
}

void Scheduler::cancelTimer(TimerId id) {
  // Timers are sorted by time, so finding an id takes a full scan. An id that has already run
  // matches nothing.
  std::erase_if(_timers, [id](const auto& entry) { return entry.second.first == id; });
}

Scheduler::TickerId Scheduler::addTicker(std::function<void(TimePoint)> tick) {
  const TickerId id = _nextId++;
  _tickers.emplace(id, std::move(tick));
  requestFrame();
  return id;
}

void Scheduler::removeTicker(TickerId id) {
  _tickers.erase(id);
}

void Scheduler::postFromAnyThread(std::function<void()> task) {
  {
    std::lock_guard lock(_foreignMutex);
    _foreignTasks.push_back(std::move(task));
    _hasForeignTasks.store(true, std::memory_order_release);
  }
  // Called after the lock is released, so the woken loop does not have to wait for this thread to
  // let go of the mutex.
  if (_wakeUp) _wakeUp();
}

bool Scheduler::runPostedTasks() {
  // The flag spares the loop from taking the mutex on turns when no other thread has posted.
  if (_hasForeignTasks.load(std::memory_order_acquire)) {
    std::lock_guard lock(_foreignMutex);
    for (auto& task : _foreignTasks) _tasks.push_back(std::move(task));
    _foreignTasks.clear();
    _hasForeignTasks.store(false, std::memory_order_release);
  }
  // Only what was queued before this call runs now, so a task that posts another cannot starve events.
  std::size_t count = _tasks.size();
  const bool any = count > 0;
  while (count-- > 0) {
    auto task = std::move(_tasks.front());
    _tasks.pop_front();
    task();
  }
  return any;
}

bool Scheduler::runDueTimers() {
  const TimePoint current = now();
  bool any = false;
  while (!_timers.empty() && _timers.begin()->first <= current) {
    // Taken out of the map before it runs, because the callback may itself start or cancel timers.
    auto callback = std::move(_timers.begin()->second.second);
    _timers.erase(_timers.begin());
    callback();
    any = true;
  }
  return any;
}

void Scheduler::beginFrame(TimePoint frameTime) {
  _frameRequested = false;
  // A ticker may remove itself (or others) while ticking, so tick a snapshot of the ids.
  std::vector<TickerId> ids;
  ids.reserve(_tickers.size());
  for (const auto& [id, tick] : _tickers) ids.push_back(id);
  for (const TickerId id : ids) {
    // Looked up again because an earlier ticker may have removed this one. Tickers added during
    // the loop are not in the snapshot and wait for the next frame.
    auto it = _tickers.find(id);
    if (it != _tickers.end()) it->second(frameTime);
  }
  if (!_tickers.empty()) requestFrame();
}

std::optional<TimePoint> Scheduler::nextTimerDeadline() const {
  if (_timers.empty()) return std::nullopt;
  return _timers.begin()->first;
}

}  // namespace brisk
