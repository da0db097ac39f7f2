#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <thread>
#include <utility>

#include "core/platform_settings.h"
#include "host/host.h"
#include "host/linux/linux_window_host.h"
#include "tests/host/fake_settings_portal.h"
#include "tests/host/probe_box.h"
#include "tests/host/recording_accessibility.h"

// What every window host must do, checked alike on each, its window shown.

namespace brisk::testing {

/// Expects `host`'s loop to sleep while it waits for a timer. runUntil() checks its condition once per turn
/// of the loop, so counting the checks counts the turns: a loop that sleeps turns once per thing it has to
/// do, however long it waits or however busy the machine is, while one that polls turns without end. How
/// rarely it wakes is a figure of the benchmarks.
inline void expectIdleLoopSleepsUntilATimerIsDue(Host& host) {
  using namespace std::chrono_literals;
  bool fired = false;
  // Lets the events of a newly shown window (exposure or configure, focus, a first frame) arrive first.
  host.scheduler().startTimer(100ms, [&] { fired = true; });
  ASSERT_TRUE(host.runUntil([&] { return fired; }, 60s));

  fired = false;
  host.scheduler().startTimer(1s, [&] { fired = true; });
  int turns = 0;
  ASSERT_TRUE(host.runUntil(
      [&] {
        ++turns;
        return fired;
      },
      60s));
  EXPECT_LE(turns, 10) << "an idle window must sleep until its timer is due, not poll; frames drawn: "
                       << host.frameCount();
}

/// Expects `host` to take the colour scheme and whether to animate from `portal`, which answers dark and
/// animated at first, and to follow their changes while running, ignoring announcements of other settings.
inline void expectFollowsThePortalsSettings(Host& host, FakeSettingsPortal& portal) {
  using namespace std::chrono_literals;
  const auto brightness = [&] { return host.viewTree().platformSettings().brightness; };
  EXPECT_TRUE(host.runUntil([&] { return brightness() == Brightness::dark; }, 10s)) << "the first answer";

  portal.announceOtherSetting();
  portal.setColorScheme(2);
  EXPECT_TRUE(host.runUntil([&] { return brightness() == Brightness::light; }, 10s)) << "a change";
  portal.setColorScheme(1);
  EXPECT_TRUE(host.runUntil([&] { return brightness() == Brightness::dark; }, 10s)) << "and back";

  const auto reduceMotion = [&] { return host.viewTree().platformSettings().reduceMotion; };
  EXPECT_FALSE(reduceMotion()) << "the portal answered that animations are on";
  portal.setAnimations(false);
  EXPECT_TRUE(host.runUntil(reduceMotion, 10s)) << "the user turned animations off";
  portal.setAnimations(true);
  EXPECT_TRUE(host.runUntil([&] { return !reduceMotion(); }, 10s)) << "and on again";
  EXPECT_EQ(brightness(), Brightness::dark) << "the scheme stays as it was told";
}

/// Expects an animation to keep frames coming without input, each advancing it, with the loop asleep
/// between them.
inline void expectAnimationWakesTheLoopOnceForEachFrame(Host& host) {
  using namespace std::chrono_literals;
  int ticks = 0;
  const auto ticker = host.scheduler().addTicker([&](TimePoint) { ++ticks; });
  const int frames = host.frameCount();
  int turns = 0;
  ASSERT_TRUE(host.runUntil(
      [&] {
        ++turns;
        return host.frameCount() - frames >= 20;
      },
      60s))
      << "an animation must keep frames coming without input";
  EXPECT_GE(ticks, 19) << "every frame advances the animation";
  EXPECT_LE(turns, 2 * 20 + 10) << "between frames the loop must sleep, not poll";
  host.scheduler().removeTicker(ticker);
}

/// Expects work that another thread posts while the loop sleeps with nothing due to wake it. Without the
/// wake-up it would sleep through the 60 s.
inline void expectATaskPostedFromAnotherThreadWakesTheSleepingLoop(Host& host) {
  using namespace std::chrono_literals;
  std::promise<void> goingToSleep;
  bool ran = false;
  std::thread poster([&, sleeping = goingToSleep.get_future()]() mutable {
    sleeping.wait();
    host.scheduler().postFromAnyThread([&] { ran = true; });
  });
  bool first = true;
  // The condition is checked right before the loop sleeps: the first check lets the other thread post.
  EXPECT_TRUE(host.runUntil(
      [&] {
        if (std::exchange(first, false)) goingToSleep.set_value();
        return ran;
      },
      60s));
  poster.join();
}

/// Expects `host`, whose focused probe box records keys in `probe`, to offer each key press and release to
/// whoever shows the window to screen readers before the tree sees it, and to keep from the tree a key they
/// take. `press` presses and releases the space bar on the window's keyboard.
inline void expectKeysGoToScreenReadersFirst(LinuxWindowHost& host, Probe& probe,
                                             const std::function<void()>& pressSpace) {
  using namespace std::chrono_literals;
  constexpr std::uint32_t kSpaceKeysym = 0x20;
  RecordingAccessibility screenReader;
  host.setAccessibility(&screenReader);
  probe.keys.clear();
  screenReader.consume = true;
  pressSpace();
  ASSERT_TRUE(host.runUntil([&] { return screenReader.offered.size() >= 2; }, 10s));
  EXPECT_TRUE(screenReader.offered[0].pressed);
  EXPECT_EQ(screenReader.offered[0].keysym, kSpaceKeysym);
  EXPECT_FALSE(screenReader.offered[1].pressed);
  EXPECT_EQ(screenReader.offered[1].keysym, kSpaceKeysym);

  // The next key, let through, arrives alone: the one taken never does.
  screenReader.consume = false;
  pressSpace();
  ASSERT_TRUE(host.runUntil([&] { return screenReader.offered.size() >= 4 && probe.keys.size() >= 2; }, 10s));
  EXPECT_EQ(probe.keys.size(), 2u) << "a key a screen reader took reached the tree";
  host.setAccessibility(nullptr);
}

}  // namespace brisk::testing
