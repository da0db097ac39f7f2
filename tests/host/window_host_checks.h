#pragma once

#include <gtest/gtest.h>

#include <chrono>

#include "core/platform_settings.h"
#include "tests/host/fake_settings_portal.h"

// What every window host must do, checked alike on each: `WindowHost` is any host with runUntil() and
// frameCount(), its window shown.

namespace brisk::testing {

/// Expects `host`'s loop to sleep while it waits for a timer. runUntil() checks its condition once per turn
/// of the loop, so counting the checks counts the turns: a loop that sleeps turns once per thing it has to
/// do, however long it waits or however busy the machine is, while one that polls turns without end. How
/// rarely it wakes is a figure of the benchmarks.
template <typename WindowHost>
void expectIdleLoopSleepsUntilATimerIsDue(WindowHost& host) {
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

/// Expects `host` to take the colour scheme from `portal`, which answers dark at first, and to follow its
/// changes while running, ignoring announcements of other settings.
template <typename WindowHost>
void expectFollowsThePortalsColourScheme(WindowHost& host, FakeSettingsPortal& portal) {
  using namespace std::chrono_literals;
  const auto brightness = [&] { return host.viewTree().platformSettings().brightness; };
  EXPECT_TRUE(host.runUntil([&] { return brightness() == Brightness::dark; }, 10s)) << "the first answer";

  portal.announceOtherSetting();
  portal.setColorScheme(2);
  EXPECT_TRUE(host.runUntil([&] { return brightness() == Brightness::light; }, 10s)) << "a change";
  portal.setColorScheme(1);
  EXPECT_TRUE(host.runUntil([&] { return brightness() == Brightness::dark; }, 10s)) << "and back";
}

}  // namespace brisk::testing
