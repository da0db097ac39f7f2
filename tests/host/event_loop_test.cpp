// The event loop every window host shares, driven by a window system of the test's own on a clock that
// moves only when the loop sleeps: what a turn does in which order, how long the loop sleeps, how frames
// are paced, and how it ends.

#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/event_loop_host.h"

namespace brisk {
namespace {

using namespace std::chrono_literals;

constexpr TimePoint kStart{std::chrono::hours(1)};

/// A window system that records what the loop asks of it. Its sleep moves the clock to the deadline, or
/// to the next event it was given to deliver before that.
class ScriptedHost final : public EventLoopHost {
 public:
  // The clock is read through this lambda on each call, so assigning now moves time for the
  // scheduler too. _tree is declared last because it is built from the scheduler, and now must be
  // set by then.
  ScriptedHost() : EventLoopHost([this] { return now; }), _tree(scheduler(), {100, 100}) {}

  ViewTree& viewTree() override { return _tree; }

  TimePoint now = kStart;
  std::vector<std::string> log;
  std::vector<std::optional<Duration>> sleeps;  // each sleep's length; none: without a deadline
  /// Events the window system delivers, each at its time.
  std::vector<std::pair<TimePoint, std::function<void()>>> events;
  // Cleared by drawFrame() when pacing is whenAsked. Only an event from the test sets it again.
  bool ready = true;
  NextFrame pacing = NextFrame::afterInterval;

  using EventLoopHost::close;
  using EventLoopHost::NextFrame;

 private:
  void dispatchEvents() override {
    // Only the front is looked at, so tests must add events in time order. One due exactly now is
    // delivered, and several due at once go out in the same turn.
    while (!events.empty() && events.front().first <= now) {
      log.push_back("event");
      // Taken out of the list before it runs, so a callback that adds events cannot move the
      // function being called.
      auto deliver = std::move(events.front().second);
      events.erase(events.begin());
      deliver();
    }
  }
  bool readyForFrame() const override { return ready; }
  NextFrame drawFrame() override {
    log.push_back("frame");
    scheduler().beginFrame(now);
    // Held back until the window system asks again.
    if (pacing == NextFrame::whenAsked) ready = false;
    return pacing;
  }
  void waitForEvents(std::optional<TimePoint> deadline) override {
    // Records the length the loop asked for, before now moves. A 1 s sleep cut short by an event
    // at 300 ms is still logged as 1 s.
    sleeps.push_back(deadline ? std::optional<Duration>(*deadline - now) : std::nullopt);
    std::optional<TimePoint> wake = deadline;
    if (!events.empty() && (!wake || events.front().first < *wake)) wake = events.front().first;
    // The max keeps the clock from running backwards when the deadline has already passed. With
    // neither a deadline nor an event the clock stands still, so a test of run() needs an event
    // that ends the loop.
    if (wake) now = std::max(now, *wake);
  }

  ViewTree _tree;
};

// The timers are started in reverse order of their due times, so the log shows that due time
// decides and not the order of starting.
TEST(EventLoop, a_turn_handles_events_then_posted_tasks_then_due_timers_in_order_then_the_frame) {
  ScriptedHost host;
  Scheduler& scheduler = host.scheduler();
  scheduler.startTimer(20ms, [&] { host.log.push_back("timer at 20 ms"); });
  scheduler.startTimer(10ms, [&] { host.log.push_back("timer at 10 ms"); });
  host.events.emplace_back(kStart + 30ms, [&] {
    scheduler.post([&] { host.log.push_back("task"); });
    scheduler.requestFrame();
  });

  ASSERT_TRUE(host.runUntil([&] { return host.frameCount() == 1; }, 1s));
  EXPECT_EQ(host.log,
            (std::vector<std::string>{"timer at 10 ms", "timer at 20 ms", "event", "task", "frame"}));
  // The last sleep begins at 20 ms with the limit at 1 s, so 980 ms is asked for. The event at 30
  // ms ends it after 10 ms.
  EXPECT_EQ(host.sleeps, (std::vector<std::optional<Duration>>{10ms, 10ms, 1s - 20ms}))
      << "it sleeps until each timer, then until the time runUntil() allows, and an event ends the last";
}

// The first frame comes at kStart with no wait, and the interval separates only the ones after it.
TEST(EventLoop, an_animation_draws_a_frame_each_interval) {
  ScriptedHost host;
  std::vector<TimePoint> frames;
  const auto ticker = host.scheduler().addTicker([&](TimePoint time) { frames.push_back(time); });
  ASSERT_TRUE(host.runUntil([&] { return frames.size() == 3; }, 1s));
  host.scheduler().removeTicker(ticker);
  EXPECT_EQ(frames, (std::vector<TimePoint>{kStart, kStart + kFrameInterval, kStart + 2 * kFrameInterval}));
}

TEST(EventLoop, a_window_system_that_paces_frames_gets_each_one_when_it_asks_and_no_sooner) {
  ScriptedHost host;
  host.pacing = ScriptedHost::NextFrame::whenAsked;
  std::vector<TimePoint> frames;
  const auto ticker = host.scheduler().addTicker([&](TimePoint time) { frames.push_back(time); });
  // It asks 5 ms after each frame: sooner than the interval.
  for (const auto at : {5ms, 10ms}) host.events.emplace_back(kStart + at, [&] { host.ready = true; });
  ASSERT_TRUE(host.runUntil([&] { return frames.size() == 3; }, 1s));
  host.scheduler().removeTicker(ticker);
  EXPECT_EQ(frames, (std::vector<TimePoint>{kStart, kStart + 5ms, kStart + 10ms}));
  // The first frame clears ready, so the loop asks to sleep the whole second instead of one
  // interval. The event at 5 ms lets the second frame through, and 995 ms is then asked for until
  // the event at 10 ms.
  EXPECT_EQ(host.sleeps, (std::vector<std::optional<Duration>>{1s, 1s - 5ms}))
      << "only its events wake the loop";
}

// A requested frame that is not ready must not shorten the sleep, or the loop would wake each
// interval with nothing to draw.
TEST(EventLoop, while_the_window_system_holds_the_frame_back_nothing_but_its_event_wakes_the_loop) {
  ScriptedHost host;
  host.ready = false;
  host.scheduler().requestFrame();
  host.events.emplace_back(kStart + 300ms, [&] { host.ready = true; });
  ASSERT_TRUE(host.runUntil([&] { return host.frameCount() == 1; }, 1s));
  EXPECT_EQ(host.now, kStart + 300ms);
  EXPECT_EQ(host.sleeps, (std::vector<std::optional<Duration>>{1s})) << "one sleep, ended by the event";
}

TEST(EventLoop, work_posted_from_another_thread_wakes_the_loop_through_the_wake_up_and_runs_next_turn) {
  ScriptedHost host;
  int wakeUps = 0;
  host.scheduler().setWakeUp([&] { ++wakeUps; });
  bool ran = false;
  host.events.emplace_back(kStart + 50ms, [&] { host.scheduler().postFromAnyThread([&] { ran = true; }); });
  ASSERT_TRUE(host.runUntil([&] { return ran; }, 1s));
  EXPECT_EQ(wakeUps, 1);
  // Had the loop slept before running the task, the clock would have jumped to the 1 s limit, as
  // no event is left to stop it sooner.
  EXPECT_EQ(host.now, kStart + 50ms) << "the task runs in the turn after the one that received it";
}

TEST(EventLoop, run_sleeps_without_a_deadline_when_nothing_is_due_and_returns_zero_once_closed) {
  ScriptedHost host;
  host.events.emplace_back(kStart + 1h, [&] { host.close(); });
  EXPECT_EQ(host.run(), 0);
  EXPECT_FALSE(host.isOpen());
  // No timer, frame or runUntil() limit is pending, so the sleep has no deadline and the event an
  // hour later is what ends it.
  EXPECT_EQ(host.sleeps, (std::vector<std::optional<Duration>>{std::nullopt}));
}

class TerminationSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(TerminationSignalTest, ends_the_loop_as_a_closed_window_does_and_leaves_the_old_handler_in_place) {
  {
    ScriptedHost host;
    // raise() delivers the signal on this thread before it returns. Under the default action it
    // would kill the test process, so run() must have its own handler in place by now.
    host.events.emplace_back(kStart + 10ms, [] { raise(GetParam()); });
    // Due at the same time, so it is delivered in the same turn as the signal, and a frame is
    // pending when the loop ends.
    host.events.emplace_back(kStart + 10ms, [&] { host.scheduler().requestFrame(); });
    EXPECT_EQ(host.run(), 0);
    EXPECT_FALSE(host.isOpen());
    EXPECT_EQ(host.frameCount(), 0) << "the turn that saw the signal draws nothing more";
  }
  struct sigaction current {};
  // A null new action only reads the current one. The host's scope has ended, so this sees what is
  // left after its destructor.
  sigaction(GetParam(), nullptr, &current);
  EXPECT_EQ(current.sa_handler, SIG_DFL);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& signal) {
                           // Gives the name without its prefix, such as TERM for SIGTERM, which is
                           // valid in a test name.
                           return std::string(sigabbrev_np(signal.param));
                         });

}  // namespace
}  // namespace brisk
