// The macOS host, over SDL's X11 driver: the loop it shares, SDL's input and window buffer, and how it
// ends, so that what runs on the Mac runs here too.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <cmath>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "examples/plain_counter.h"
#include "host/headless/headless_host.h"
#include "host/sdl/video_driver.h"
#include "host/sdl/window_host.h"
#include "testing/node_lookup.h"
#include "testing/test_desktop.h"
#include "testing/x_connection.h"
#include "tests/host/probe_box.h"
#include "tests/host/window_host_checks.h"

namespace brisk {
namespace {

using namespace std::chrono_literals;
using testing::commandOutput;
using testing::ProbeBox;
using testing::SessionBus;
using testing::WindowImage;
using testing::XConnection;
using testing::XvfbServer;

constexpr Color kTeal{0xFF2080C0};
// The tests find their window by this title. windowIdByTitle puts it unescaped into a quoted shell
// pattern, so it must hold no single quote and no regular expression characters.
constexpr char kTitle[] = "Brisk window host test";

/// The whole window as it is on screen now.
WindowImage screenshot(const std::string& windowId) {
  XConnection x(getenv("DISPLAY"));
  // std::stoul throws on an empty id, so a window that was not found ends the test here rather
  // than yielding a blank image.
  const auto shot = x.captureWindow(std::stoul(windowId));
  if (!shot) throw std::runtime_error("could not read window " + windowId);
  return *shot;
}

// The anchors make the whole title match, not a part of it. When several windows match, the first
// id printed is taken; without a newline, find gives npos and substr keeps the whole text.
std::string windowIdByTitle(const std::string& title) {
  std::string id = commandOutput("xdotool search --name '^" + title + "$'");
  return id.substr(0, id.find('\n'));
}

/// Shows the example counter in `reference` and in `host`'s window, and waits for the window's first frame.
void showPlainCounter(HeadlessHost& reference, WindowHost& host) {
  reference.viewTree().attach(examples::PlainCounter());
  reference.pump();
  host.viewTree().setTitle(kTitle);
  runApplication(examples::PlainCounter());
  // A fatal assertion only returns from this helper, so callers must wrap the call in
  // ASSERT_NO_FATAL_FAILURE to stop as well.
  ASSERT_TRUE(host.runUntil([&] { return host.frameCount() > 0; }, 60s)) << "no frame was drawn";
}

class WindowHostTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = std::make_unique<XvfbServer>();
    setenv("DISPLAY", server->display().c_str(), 1);
    bus = std::make_unique<SessionBus>();
    setenv("DBUS_SESSION_BUS_ADDRESS", bus->address().c_str(), 1);
    // With either of these inherited from the developer's session, SDL could choose another driver
    // and open the window somewhere other than on the private X server.
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
  }
  static void TearDownTestSuite() {
    bus.reset();
    server.reset();
  }

  /// Opens the test window showing one colour, and runs the loop until it is on screen.
  static std::unique_ptr<WindowHost> openTealWindow(Size logicalSize = WindowHost::kDefaultSize) {
    auto host = std::make_unique<WindowHost>(logicalSize);
    host->viewTree().setTitle(kTitle);
    runApplication(ProbeBox({.color = kTeal}));
    // EXPECT, because a fatal assertion cannot be used in a function that returns a value. After a
    // timeout the caller still gets the host, with nothing drawn.
    EXPECT_TRUE(host->runUntil([&] { return host->frameCount() > 0; }, 60s)) << "no frame was drawn";
    return host;
  }

  static inline std::unique_ptr<XvfbServer> server;
  static inline std::unique_ptr<SessionBus> bus;
};

TEST_F(WindowHostTest, shows_the_trees_title_and_paints_the_root_view_on_screen) {
  const auto host = openTealWindow();
  const std::string id = windowIdByTitle(kTitle);
  ASSERT_FALSE(id.empty()) << "no window titled " << kTitle;
  EXPECT_EQ(commandOutput("xdotool getwindowname " + id), std::string(kTitle) + "\n");

  const WindowImage shot = screenshot(id);
  // The size is asserted first because the pixels read below depend on it: in an 800 by 600 window
  // the last one is at 799,599.
  ASSERT_EQ(shot.area.width, 800);
  ASSERT_EQ(shot.area.height, 600);
  for (const auto& [x, y] : {std::pair{0, 0}, {400, 300}, {799, 599}})
    EXPECT_EQ(shot.at(x, y), kTeal) << x << "," << y;

  // The window is asked for by the id found earlier, as a search for the old title would no longer
  // match. The loop does not run in between, so setTitle itself must bring the new name to the X
  // server.
  host->viewTree().setTitle("Renamed");
  EXPECT_EQ(commandOutput("xdotool getwindowname " + id), "Renamed\n");
}

TEST_F(WindowHostTest, the_example_screen_and_a_press_look_the_same_in_the_window_as_in_the_headless_host) {
  // Both hosts get the same size, since the images are compared pixel for pixel with no tolerance.
  constexpr Size kSize{400, 300};
  HeadlessHost reference(kSize);
  WindowHost host(kSize);
  ASSERT_NO_FATAL_FAILURE(showPlainCounter(reference, host));
  const std::string id = windowIdByTitle(kTitle);
  const WindowImage shot = screenshot(id);
  ASSERT_EQ(shot.area.width, 400);
  EXPECT_EQ(testing::differingPixels(shot, reference.surface()), 0);

  // A press repaints the count and the button alone: those areas must reach the screen.
  const Node* button = testing::findNode(reference.viewTree().rootNode(), "Add one");
  ASSERT_NE(button, nullptr);
  const Point centre = testing::windowRect(*button).center();
  reference.tap(centre);
  reference.pump();
  commandOutput("xdotool mousemove --window " + id + " " + std::to_string(std::lround(centre.x)) + " " +
                std::to_string(std::lround(centre.y)) + " click 1");
  // Stays -1 if the condition below is never evaluated, which tells that apart from a real count
  // in the failure message.
  int differing = -1;
  // The click arrives through the X server while the loop runs, so a new screenshot is compared at
  // each check until the repaint has reached the screen.
  EXPECT_TRUE(host.runUntil(
      [&] {
        differing = testing::differingPixels(screenshot(id), reference.surface());
        return differing == 0;
      },
      30s))
      << differing << " pixels differ after the press";
}

TEST_F(WindowHostTest, repaints_everything_at_the_new_size_when_resized) {
  const auto host = openTealWindow();
  const std::string id = windowIdByTitle(kTitle);
  commandOutput("xdotool windowsize " + id + " 300 200");
  // Read before the loop runs again, so that a higher count means a frame drawn after the resize
  // request. The size alone is not enough: it may change before anything is painted at it.
  const int frames = host->frameCount();
  ASSERT_TRUE(host->runUntil(
      [&] {
        return host->viewTree().logicalSize() == Size{300, 200} && host->frameCount() > frames;
      },
      60s));

  const WindowImage shot = screenshot(id);
  ASSERT_EQ(shot.area.width, 300);
  EXPECT_EQ(shot.at(299, 199), kTeal);
}

TEST_F(WindowHostTest, closing_the_window_ends_the_loop_with_status_zero) {
  const auto host = openTealWindow();
  testing::requestWindowClose(server->display(), std::stoul(windowIdByTitle(kTitle)));
  EXPECT_TRUE(host->runUntil([&] { return !host->isOpen(); }, 60s));
  // Running a host that is already closed must return at once with its exit status.
  EXPECT_EQ(host->run(), 0);
}

// On the Mac a signal does not wake SDL's wait: the host wakes it with an event of its own. Raised while
// the loop sleeps with nothing due, the signal must end it at once.
TEST_F(WindowHostTest, a_termination_signal_wakes_the_sleeping_loop_and_ends_it_with_status_zero) {
  const auto host = openTealWindow();
  std::promise<void> goingToSleep;
  std::thread signaller([sleeping = goingToSleep.get_future()]() mutable {
    sleeping.wait();
    // Sent to the whole process rather than to this thread, as a termination signal from outside
    // would be.
    kill(getpid(), SIGTERM);
  });
  bool first = true;
  // The condition never holds, so false comes back both when the signal ends the loop and when the
  // time runs out. The isOpen check below tells the two apart.
  EXPECT_FALSE(host->runUntil(
      [&] {
        // Only the first check may fulfil the promise; a second set_value would throw.
        if (std::exchange(first, false)) goingToSleep.set_value();
        return false;
      },
      60s));
  signaller.join();
  EXPECT_FALSE(host->isOpen());
  EXPECT_EQ(host->run(), 0);
}

TEST_F(WindowHostTest, idle_loop_sleeps_until_a_timer_is_due) {
  const auto host = openTealWindow();
  testing::expectIdleLoopSleepsUntilATimerIsDue(*host);
}

TEST_F(WindowHostTest, animation_wakes_the_loop_once_for_each_frame) {
  const auto host = openTealWindow();
  testing::expectAnimationWakesTheLoopOnceForEachFrame(*host);
}

TEST_F(WindowHostTest, a_task_posted_from_another_thread_wakes_the_sleeping_loop) {
  const auto host = openTealWindow();
  testing::expectATaskPostedFromAnotherThreadWakesTheSleepingLoop(*host);
}

TEST_F(WindowHostTest, without_a_display_the_constructor_says_how_to_run_under_xvfb) {
  // Copied, because the pointer getenv returns may not outlive the unsetenv below.
  const std::string display = getenv("DISPLAY");
  unsetenv("DISPLAY");
  try {
    WindowHost host;
    ADD_FAILURE() << "opened a window with no display";
  } catch (const NoDisplayError& error) {
    const std::string message = error.what();
    EXPECT_TRUE(message.starts_with("no display available")) << message;
    EXPECT_NE(message.find("xvfb-run -a "), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
  // The suite sets DISPLAY only once, so cases that run after this one need it back.
  setenv("DISPLAY", display.c_str(), 1);
}

TEST(VideoDriver, only_drivers_that_show_windows_are_taken) {
  for (const char* shown : {"x11", "wayland", "cocoa", "KMSDRM"})
    EXPECT_TRUE(videoDriverShowsWindows(shown)) << shown;
  // "Offscreen" is refused like "offscreen", so a capital letter must not let a windowless driver
  // through.
  for (const char* unseen : {"offscreen", "dummy", "evdev", "Offscreen", ""})
    EXPECT_FALSE(videoDriverShowsWindows(unseen)) << unseen;
}

}  // namespace
}  // namespace brisk
