/*
 * Drives the scheduler by hand through its three kinds of work: posted tasks, timers and frame
 * tickers. Nothing runs until a test calls the matching run method, and time moves only when the
 * test changes the clock.
 */
#include "core/scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brisk {
namespace {

// The scheduler's clock captures this struct's address, so an instance must stay where it was
// created.
struct ManualClock {
  TimePoint now{};
  Scheduler scheduler{[this] { return now; }};
};

TEST(SchedulerTest, posted_tasks_run_in_order_and_later_posts_wait_for_the_next_turn) {
  ManualClock c;
  std::vector<std::string> ran;
  c.scheduler.post([&] {
    ran.push_back("first");
    c.scheduler.post([&] { ran.push_back("posted by first"); });
  });
  c.scheduler.post([&] { ran.push_back("second"); });

  // A turn runs only the tasks queued when it began, so a task that keeps posting itself cannot
  // hold up the turn.
  EXPECT_TRUE(c.scheduler.runPostedTasks());
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(c.scheduler.runPostedTasks());
  EXPECT_EQ(ran.back(), "posted by first");
  EXPECT_FALSE(c.scheduler.runPostedTasks());
}

TEST(SchedulerTest, timers_fire_when_due_in_deadline_order_and_cancelled_ones_never) {
  using namespace std::chrono_literals;
  ManualClock c;
  std::vector<int> fired;
  c.scheduler.startTimer(30ms, [&] { fired.push_back(30); });
  const auto cancelled = c.scheduler.startTimer(10ms, [&] { fired.push_back(10); });
  c.scheduler.startTimer(20ms, [&] { fired.push_back(20); });
  c.scheduler.cancelTimer(cancelled);

  EXPECT_EQ(c.scheduler.nextTimerDeadline(), TimePoint{} + 20ms);
  c.now += 19ms;
  EXPECT_FALSE(c.scheduler.runDueTimers());
  // The clock now stands at 39ms, past both remaining deadlines, so one call fires both.
  c.now += 20ms;
  EXPECT_TRUE(c.scheduler.runDueTimers());
  EXPECT_EQ(fired, (std::vector<int>{20, 30}));
  EXPECT_FALSE(c.scheduler.nextTimerDeadline().has_value()) << "nothing is left to wake up for";
}

TEST(SchedulerTest, frames_keep_coming_only_while_a_ticker_is_registered) {
  ManualClock c;
  int ticks = 0;
  Scheduler::TickerId id = 0;
  // The id is captured by reference because addTicker returns it only after the callback is made.
  id = c.scheduler.addTicker([&](TimePoint) {
    if (++ticks == 3) c.scheduler.removeTicker(id);
  });
  int frames = 0;
  // The limit of ten ends the loop if frames never stop being requested.
  while (c.scheduler.frameRequested() && frames < 10) {
    c.scheduler.beginFrame(c.now);
    ++frames;
  }
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(frames, 3);
  EXPECT_FALSE(c.scheduler.animating());
  EXPECT_FALSE(c.scheduler.frameRequested());
}

}  // namespace
}  // namespace brisk
