/*
 * Runs the SDL window host in this process against a private X server and judges it from outside,
 * through screen captures and xdotool. The host finds its display and session bus in the
 * environment, so the variables must be set before a host is built. WindowHostTest shares one
 * server and bus among its tests, whereas WindowPresentation starts a pair for each test to try
 * different kinds of server. Where a whole picture is compared, a headless host given the same
 * views supplies the expected one. The last two tests call plain functions and need no window.
 */
#include "host/sdl/window_host.h"

#include <gtest/gtest.h>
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
#include "testing/node_lookup.h"
#include "testing/test_desktop.h"
#include "testing/x_connection.h"
#include "tests/host/fake_settings_portal.h"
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
// windowIdByTitle() puts this into a quoted search pattern, so it must hold neither quotes nor
// characters with a meaning in regular expressions.
constexpr char kTitle[] = "Brisk window host test";

/// The whole window as it is on screen now.
WindowImage screenshot(const std::string& windowId) {
  // A new connection for each picture, to the display the environment names now, so the helper
  // serves the shared server and those of WindowPresentation alike.
  XConnection x(getenv("DISPLAY"));
  const auto shot = x.captureWindow(std::stoul(windowId));
  // Thrown because the function has an image to return and an ASSERT could not leave it.
  if (!shot) throw std::runtime_error("could not read window " + windowId);
  return *shot;
}

// The pattern is anchored at both ends, so a window whose title merely contains the text does not
// match.
std::string windowIdByTitle(const std::string& title) {
  std::string id = commandOutput("xdotool search --name '^" + title + "$'");
  // Keeps the first match if there are several. With no match the output is empty and so is the
  // result, on which std::stoul() in the callers throws.
  return id.substr(0, id.find('\n'));
}

/// Shows the example counter in `reference` and in `host`'s window, and waits for the window's first frame.
void showPlainCounter(HeadlessHost& reference, WindowHost& host) {
  reference.viewTree().attach(examples::PlainCounter());
  reference.pump();
  host.viewTree().setTitle(kTitle);
  runApplication(examples::PlainCounter());
  // A failed ASSERT leaves only this function, which is why callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE.
  ASSERT_TRUE(host.runUntil([&] { return host.frameCount() > 0; }, 60s)) << "no frame was drawn";
}

// The server and bus last for the whole suite while each test opens its own window, so a test that
// changes something on the server has to undo it.
class WindowHostTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = std::make_unique<XvfbServer>();
    // Set for the whole process, so the host, screenshot() and the xdotool commands all reach the
    // same server.
    setenv("DISPLAY", server->display().c_str(), 1);
    bus = std::make_unique<SessionBus>();
    setenv("DBUS_SESSION_BUS_ADDRESS", bus->address().c_str(), 1);
    // SDL looks at these two when it chooses a video driver. Left over from the session the tests
    // are started in, they could lead it away from the private X server.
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
    // An EXPECT, since the host has to be returned; a test then goes on with a window that may be
    // blank, and this message tells why it fails.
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
  ASSERT_EQ(shot.area.width, 800);
  ASSERT_EQ(shot.area.height, 600);
  // The first pixel, the middle and the last pixel: a picture that is shifted or too small misses
  // at least one of them.
  for (const auto& [x, y] : {std::pair{0, 0}, {400, 300}, {799, 599}})
    EXPECT_EQ(shot.at(x, y), kTeal) << x << "," << y;

  host->viewTree().setTitle("Renamed");
  // Read with no turn of the loop in between, so the new title must reach the server from
  // setTitle() itself.
  EXPECT_EQ(commandOutput("xdotool getwindowname " + id), "Renamed\n");
}

TEST_F(WindowHostTest, the_example_screen_looks_the_same_in_the_window_as_in_the_headless_host) {
  constexpr Size kSize{400, 300};
  HeadlessHost reference(kSize);
  WindowHost host(kSize);
  ASSERT_NO_FATAL_FAILURE(showPlainCounter(reference, host));
  const WindowImage shot = screenshot(windowIdByTitle(kTitle));

  ASSERT_EQ(shot.area.width, 400);
  EXPECT_EQ(testing::differingPixels(shot, reference.surface()), 0);
}

TEST_F(WindowHostTest, repaints_everything_at_the_new_size_when_resized) {
  const auto host = openTealWindow();
  const std::string id = windowIdByTitle(kTitle);
  commandOutput("xdotool windowsize " + id + " 300 200");
  // The loop has not run since the resize was requested, so this count cannot include the frame
  // painted for it.
  const int frames = host->frameCount();
  ASSERT_TRUE(host->runUntil(
      [&] {
        // The size alone is not enough: it could change before the new frame is out, and the
        // capture would then show an unfinished window.
        return host->viewTree().logicalSize() == Size{300, 200} && host->frameCount() > frames;
      },
      60s));

  const WindowImage shot = screenshot(id);
  ASSERT_EQ(shot.area.width, 300);
  // The last pixel of the new size, which a picture painted for a smaller area would miss.
  EXPECT_EQ(shot.at(299, 199), kTeal);
}

TEST_F(WindowHostTest, closing_the_window_ends_the_loop_with_status_zero) {
  const auto host = openTealWindow();
  testing::requestWindowClose(server->display(), std::stoul(windowIdByTitle(kTitle)));
  EXPECT_TRUE(host->runUntil([&] { return !host->isOpen(); }, 60s));
  // With the window already closed, run() has nothing to wait for and must return its status at
  // once.
  EXPECT_EQ(host->run(), 0);
}

TEST_F(WindowHostTest, idle_loop_sleeps_until_a_timer_is_due) {
  const auto host = openTealWindow();
  testing::expectIdleLoopSleepsUntilATimerIsDue(*host);
}

TEST_F(WindowHostTest, animation_wakes_the_loop_once_for_each_frame) {
  const auto host = openTealWindow();
  int ticks = 0;
  // The ticker damages nothing; having it registered is enough to keep frames coming.
  const auto ticker = host->scheduler().addTicker([&](TimePoint) { ++ticks; });
  const int frames = host->frameCount();
  int turns = 0;
  ASSERT_TRUE(host->runUntil(
      [&] {
        ++turns;
        return host->frameCount() - frames >= 20;
      },
      60s))
      << "an animation must keep frames coming without input";
  // One tick fewer than the 20 frames is accepted, so a single frame may be counted without a tick
  // of its own.
  EXPECT_GE(ticks, 19) << "every frame advances the animation";
  // 50 turns at most: two for each frame and ten to spare.
  EXPECT_LE(turns, 2 * 20 + 10) << "between frames the loop must sleep, not poll";
  // The ticker writes to a local variable that is destroyed before the host, so it must not
  // outlast this test.
  host->scheduler().removeTicker(ticker);
}

// The loop sleeps on the X connection and its own wake-up descriptor: work another thread posts while it
// sleeps with nothing due must wake it. Without the wake-up it would sleep through the 60 s.
TEST_F(WindowHostTest, a_task_posted_from_another_thread_wakes_the_sleeping_loop) {
  const auto host = openTealWindow();
  std::promise<void> goingToSleep;
  // A plain bool is enough as long as the posted task runs in the loop's own turn, on the thread
  // that also reads it in the condition.
  bool ran = false;
  // The future is taken here, before the thread starts, and moved into it; the new thread never
  // touches the promise itself.
  std::thread poster([&, sleeping = goingToSleep.get_future()]() mutable {
    sleeping.wait();
    host->scheduler().postFromAnyThread([&] { ran = true; });
  });
  bool first = true;
  // The condition is checked right before the loop sleeps: the first check lets the other thread post.
  EXPECT_TRUE(host->runUntil(
      [&] {
        // The condition runs on every turn but the promise may be fulfilled only once: a second
        // set_value() would throw. std::exchange() lets just the first check through.
        if (std::exchange(first, false)) goingToSleep.set_value();
        return ran;
      },
      60s));
  // Joined before the locals it refers to go away; destroying a thread that is still joinable
  // would end the process.
  poster.join();
}

TEST_F(WindowHostTest, follows_the_portals_colour_scheme_while_running) {
  // Started before the window opens, so that the host's first question already finds an answer.
  testing::FakeSettingsPortal portal(bus->address(), 1);
  const auto host = openTealWindow();
  testing::expectFollowsThePortalsColourScheme(*host, portal);
}

TEST_F(WindowHostTest, xft_dpi_sets_the_pixel_ratio_and_the_window_keeps_its_logical_size) {
  // The resource must be on the root window before the host is built. 192 / 96 gives a ratio of 2,
  // so 300 × 200 logical pixels become a window of 600 × 400.
  commandOutput("xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER 'Xft.dpi: 192'");
  const auto host = openTealWindow({300, 200});
  // Removed as soon as the window is open, because the server is shared and later tests count on a
  // ratio of one.
  commandOutput("xprop -root -remove RESOURCE_MANAGER");

  EXPECT_EQ(host->devicePixelRatio(), 2.0);
  EXPECT_EQ(host->viewTree().logicalSize(), (Size{300, 200}));
  const WindowImage shot = screenshot(windowIdByTitle(kTitle));
  EXPECT_EQ(shot.area.width, 600);
  EXPECT_EQ(shot.area.height, 400);
  EXPECT_EQ(shot.at(599, 399), kTeal);
}

TEST_F(WindowHostTest, without_a_display_the_constructor_says_how_to_run_under_xvfb) {
  // Copied, since unsetenv() may invalidate what getenv() returned, and put back at the end for
  // the rest of the suite.
  const std::string display = getenv("DISPLAY");
  unsetenv("DISPLAY");
  try {
    WindowHost host;
    ADD_FAILURE() << "opened a window with no display";
  } catch (const NoDisplayError& error) {
    const std::string message = error.what();
    EXPECT_TRUE(message.starts_with("no display available")) << message;
    EXPECT_NE(message.find("xvfb-run -a "), std::string::npos) << message;
    // The message must be a single line.
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
  setenv("DISPLAY", display.c_str(), 1);
}

// One kind of X server and the window to show on it. GoogleTest prints parameters through
// operator<<, so a failure names the case instead of dumping its bytes.
struct PresentationCase {
  const char* name;
  std::string screen;
  std::vector<std::string> xvfbArguments;
  Size window;
  friend std::ostream& operator<<(std::ostream& out, const PresentationCase& c) { return out << c.name; }
};

// On X11 the window's pixels are shared with the server; a server that cannot share memory (a remote
// display, here Xvfb without MIT-SHM) gets them inside requests, split when a frame is larger than one
// request may be.
class WindowPresentation : public ::testing::TestWithParam<PresentationCase> {};

TEST_P(WindowPresentation, the_first_frame_and_a_press_show_on_screen_exactly_as_in_the_headless_host) {
  // Server and bus are declared before the host and so outlive it; the host still has its
  // connections to both when it is destroyed.
  const XvfbServer server(GetParam().screen, GetParam().xvfbArguments);
  const SessionBus bus;
  setenv("DISPLAY", server.display().c_str(), 1);
  setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  const Size size = GetParam().window;
  HeadlessHost reference(size);
  WindowHost host(size);
  ASSERT_NO_FATAL_FAILURE(showPlainCounter(reference, host));
  const std::string id = windowIdByTitle(kTitle);
  EXPECT_EQ(testing::differingPixels(screenshot(id), reference.surface()), 0);

  // A press repaints the count and the button alone: those areas must reach the screen, and nothing else
  // may change.
  const Node* button = testing::findNode(reference.viewTree().rootNode(), "Add one");
  ASSERT_NE(button, nullptr);
  // Looked up in the reference's tree but used for both: the same views at the same size put the
  // button in the same place.
  const Point centre = testing::windowRect(*button).center();
  // The reference is pressed and repainted first, so its surface already shows the new count when
  // the window is compared with it.
  reference.tap(centre);
  reference.pump();
  // xdotool takes whole pixels, hence the rounding. Logical and window pixels are the same here,
  // as no Xft.dpi is set on this server. Moving and clicking in one command keeps them in order.
  commandOutput("xdotool mousemove --window " + id + " " + std::to_string(std::lround(centre.x)) + " " +
                std::to_string(std::lround(centre.y)) + " click 1");
  int differing = -1;
  EXPECT_TRUE(host.runUntil(
      [&] {
        // Captured again on each check, because the click travels through the server and its frame
        // comes some turns later. The last count is kept for the failure message.
        differing = testing::differingPixels(screenshot(id), reference.surface());
        return differing == 0;
      },
      30s))
      << differing << " pixels differ after the press";
}

// Arguments that make Xvfb start without the shared-memory extension, which forces the host to
// send its pixels inside requests.
const std::vector<std::string> kNoSharedMemory{"-extension", "MIT-SHM"};

INSTANTIATE_TEST_SUITE_P(
    Servers, WindowPresentation,
    ::testing::Values(PresentationCase{"with_shared_memory", "1024x768x24", {}, {400, 300}},
                      PresentationCase{"without_shared_memory", "1024x768x24", kNoSharedMemory, {400, 300}},
                      // 2,900 × 1,500 pixels are 17.4 MB, beyond the 16 MB a request may carry.
                      PresentationCase{"without_shared_memory_a_frame_larger_than_a_request",
                                       "2900x1500x24",
                                       kNoSharedMemory,
                                       {2900, 1500}}),
    [](const ::testing::TestParamInfo<PresentationCase>& testCase) {
      // The name becomes part of the test's name, where GoogleTest accepts only letters, digits
      // and underscores, so new cases must be named accordingly.
      return std::string(testCase.param.name);
    });

// The value is divided by 96 and taken to the nearest quarter: 100 / 96 = 1.04 gives 1.0, and
// 110.5 / 96 = 1.15 gives 1.25. The cap is 8, so 9600 / 96 = 100 comes down to it. 1e300 is still
// finite and is capped, while 1e400 does not fit a double and is refused.
TEST(XftDpi, becomes_a_pixel_ratio_in_quarter_steps) {
  struct Case {
    const char* value;
    // Empty when the text gives no usable ratio, which includes a number followed by anything
    // else, as in 96dpi.
    std::optional<double> ratio;
  };
  for (const Case& c : {Case{"96", 1.0}, Case{"144", 1.5}, Case{"120", 1.25}, Case{"192", 2.0},
                        Case{"100", 1.0}, Case{"110.5", 1.25}, Case{"10", std::nullopt},
                        Case{"-96", std::nullopt}, Case{"96dpi", std::nullopt}, Case{"", std::nullopt},
                        // Beyond any screen: capped, or refused when not a finite number.
                        Case{"768", 8.0}, Case{"9600", 8.0}, Case{"1e300", 8.0}, Case{"1e400", std::nullopt},
                        Case{"inf", std::nullopt}, Case{"-inf", std::nullopt}, Case{"nan", std::nullopt}}) {
    EXPECT_EQ(devicePixelRatioFromXftDpi(c.value), c.ratio) << c.value;
  }
}

// An empty driver name must be refused as well, and a capital letter must not get "Offscreen" past
// the check.
TEST(VideoDriver, only_drivers_that_show_windows_are_taken) {
  for (const char* shown : {"x11", "wayland", "cocoa", "KMSDRM"})
    EXPECT_TRUE(videoDriverShowsWindows(shown)) << shown;
  for (const char* unseen : {"offscreen", "dummy", "evdev", "Offscreen", ""})
    EXPECT_FALSE(videoDriverShowsWindows(unseen)) << unseen;
}

}  // namespace
}  // namespace brisk
