// The shipped program, started as a user would: its window, compared with the same reference images the
// headless tests check, its count after real clicks, its exit status and what it prints when the
// environment is missing something.

#include "testing/demo_window.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "paint/surface.h"
#include "testing/child_process.h"
#include "testing/counter_app.h"
#include "testing/desktop_test.h"
#include "testing/golden.h"
#include "testing/process_maps.h"
#include "testing/test_desktop.h"
#include "testing/x_connection.h"
#include "testing/xsettings_daemon.h"

namespace brisk {
namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::commandOutput;
using testing::EnvironmentChange;
using testing::kDemoAppBarColor;
using testing::kDemoTitle;
using testing::kDemoWindowSize;
using testing::waitUntil;
using testing::WindowImage;

constexpr auto kStartTimeout = 30s;
constexpr auto kSettleTimeout = 15s;

std::string pointText(int x, int y) {
  return std::to_string(x) + " " + std::to_string(y);
}

class DemoEndToEndTest : public testing::DesktopTest<> {
 protected:
  /// The desktop the program runs on, with its preferences kept in a directory of the test's own and a
  /// locale every machine has.
  std::vector<EnvironmentChange> desktop() const {
    const std::string home = ::testing::TempDir() + "e2e-home";
    std::filesystem::create_directories(home);
    return {{"LC_ALL", "C.UTF-8"},
            {"DISPLAY", display()},
            {"DBUS_SESSION_BUS_ADDRESS", busAddress()},
            {"WAYLAND_DISPLAY", std::nullopt},
            {"SDL_VIDEODRIVER", std::nullopt},
            {"HOME", home},
            {"XDG_CONFIG_HOME", std::nullopt}};
  }

  /// Starts brisk-demo and waits until its window exists and shows its first frame; returns the window.
  unsigned long launch(const std::vector<EnvironmentChange>& environment) {
    demo = std::make_unique<ChildProcess>(BRISK_DEMO_PROGRAM, environment);
    const std::string found = xdotool("search --sync --name '^" + std::string(kDemoTitle) + "$'",
                                      std::chrono::duration_cast<std::chrono::seconds>(kStartTimeout));
    const unsigned long window = std::stoul(found.substr(0, found.find('\n')));
    const bool painted = waitUntil(
        [&] {
          const auto corner = x().capture(window, {0, 0, 1, 1});
          return corner && corner->at(0, 0) == kDemoAppBarColor;
        },
        kStartTimeout);
    EXPECT_TRUE(painted) << "the window never showed its app bar";
    return window;
  }

  void click(unsigned long window, Point at) const {
    xdotool("mousemove --window " + std::to_string(window) + " " +
            pointText(static_cast<int>(at.x), static_cast<int>(at.y)) + " click 1");
  }

  void movePointer(unsigned long window, Point to) const {
    xdotool("mousemove --window " + std::to_string(window) + " " +
            pointText(static_cast<int>(to.x), static_cast<int>(to.y)));
  }

  /// Waits until the whole window looks like the reference image tests/app/golden/<name>.png; on a
  /// mismatch, says what differs and leaves the capture and a diff image in the build directory.
  void expectWindowMatches(unsigned long window, const std::string& name) {
    std::string mismatch = "the window could not be read";
    const bool same = waitUntil(
        [&] {
          const std::optional<WindowImage> shot = x().captureWindow(window);
          if (!shot) return false;
          std::vector<std::uint32_t> pixels = shot->pixels;
          const Surface lent(reinterpret_cast<std::uint8_t*>(pixels.data()), shot->area.width,
                             shot->area.height, shot->area.width * static_cast<int>(sizeof(std::uint32_t)));
          mismatch = testing::matchesGolden(lent, BRISK_SOURCE_DIR "/tests/app/golden/" + name + ".png",
                                            BRISK_BINARY_DIR "/tests/e2e");
          return mismatch.empty();
        },
        kSettleTimeout);
    EXPECT_TRUE(same) << mismatch;
  }

  /// Clicks the button `count` times, then rests the pointer on the page.
  void press(unsigned long window, int count) const {
    for (int i = 0; i < count; ++i) click(window, testing::counterButtonCentre(kDemoWindowSize));
    movePointer(window, testing::counterRestingPoint(kDemoWindowSize));
  }
};

TEST_F(DemoEndToEndTest, opens_a_window_titled_brisk_demo_that_looks_like_the_reference_at_zero) {
  const unsigned long window = launch(desktop());
  EXPECT_EQ(xdotool("getwindowname " + std::to_string(window)), std::string(kDemoTitle) + "\n");
  expectWindowMatches(window, "count_0_800x600_x1");
}

TEST_F(DemoEndToEndTest, three_clicks_on_the_button_show_three) {
  const unsigned long window = launch(desktop());
  press(window, 3);
  expectWindowMatches(window, "count_3_800x600_x1");
}

// The window gets the release outside it from the X server, not from a pointer grab of its own.
TEST_F(DemoEndToEndTest, a_press_dragged_off_the_window_and_released_there_does_not_count) {
  const unsigned long window = launch(desktop());
  const Point button = testing::counterButtonCentre(kDemoWindowSize);
  const std::string id = std::to_string(window);
  xdotool("mousemove --window " + id + " " +
          pointText(static_cast<int>(button.x), static_cast<int>(button.y)) +
          " mousedown 1 mousemove --window " + id + " " +
          pointText(static_cast<int>(kDemoWindowSize.width) + 50, static_cast<int>(button.y)) + " mouseup 1");
  press(window, 3);
  expectWindowMatches(window, "count_3_800x600_x1");
}

TEST_F(DemoEndToEndTest, closing_the_window_ends_the_process_with_status_zero) {
  const unsigned long window = launch(desktop());
  testing::requestWindowClose(display(), window);
  EXPECT_EQ(demo->waitForExit(20s), 0) << "stderr: " << demo->standardError();
}

// A session's end (SIGHUP), Ctrl+C (SIGINT) and a polite kill (SIGTERM) end it as its close button does.
TEST_F(DemoEndToEndTest, a_termination_signal_ends_the_process_with_status_zero) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sigabbrev_np(signal));
    launch(desktop());
    kill(demo->pid(), signal);
    EXPECT_EQ(demo->waitForExit(20s), 0) << "stderr: " << demo->standardError();
    EXPECT_EQ(demo->standardError(), "");
    TearDown();
  }
}

// SDL is the Mac's; the X11 window is the program's own.
TEST_F(DemoEndToEndTest, maps_no_sdl_library) {
  launch(desktop());
  EXPECT_TRUE(testing::mapsFile(demo->pid(), "/libxcb.so")) << "the maps were read";
  EXPECT_FALSE(testing::mapsFile(demo->pid(), "/libSDL2"));
}

TEST_F(DemoEndToEndTest, a_window_destroyed_by_another_program_ends_it_with_one_line_and_status_one) {
  const unsigned long window = launch(desktop());
  x().destroyWindow(window);
  ASSERT_EQ(demo->waitForExit(20s), 1);
  const std::string& error = demo->standardError();
  EXPECT_TRUE(error.starts_with("brisk: another program destroyed the window")) << error;
  EXPECT_EQ(error.find('\n'), error.size() - 1) << "one line: " << error;
}

TEST_F(DemoEndToEndTest, a_live_change_of_xft_dpi_through_xrdb_draws_it_twice_as_large_at_the_same_layout) {
  const unsigned long window = launch(desktop());
  commandOutput("echo 'Xft.dpi: 192' | DISPLAY=" + display() + " xrdb -nocpp -merge -");
  // The app bar, 64 logical pixels tall, reaches down to device row 127 at pixel ratio 2.
  EXPECT_TRUE(waitUntil(
      [&] {
        const auto area = x().windowArea(window);
        const auto bar = x().capture(window, {10, 120, 1, 1});
        return area && area->width == 1600 && area->height == 1200 && bar &&
               bar->at(10, 120) == kDemoAppBarColor;
      },
      kSettleTimeout))
      << "stderr: " << demo->standardError();
  commandOutput("DISPLAY=" + display() + " xprop -root -remove RESOURCE_MANAGER");
}

TEST_F(DemoEndToEndTest, a_live_change_of_the_xsettings_managers_xft_dpi_draws_it_twice_as_large) {
  testing::XSettingsDaemon manager(display(), "Xft/DPI 98304");
  const unsigned long window = launch(desktop());
  ASSERT_EQ(x().windowArea(window)->width, 800);
  manager.set("Xft/DPI 196608");
  EXPECT_TRUE(waitUntil(
      [&] {
        const auto area = x().windowArea(window);
        const auto bar = x().capture(window, {10, 120, 1, 1});
        return area && area->width == 1600 && bar && bar->at(10, 120) == kDemoAppBarColor;
      },
      kSettleTimeout))
      << "stderr: " << demo->standardError();
}

TEST_F(DemoEndToEndTest, without_a_home_it_names_the_preferences_plugin_once_and_still_counts) {
  std::vector<EnvironmentChange> environment = desktop();
  environment.push_back({"HOME", std::nullopt});
  const unsigned long window = launch(environment);
  expectWindowMatches(window, "count_0_800x600_x1");

  // Only once the process has ended is it certain that nothing else reached stdout.
  testing::requestWindowClose(display(), window);
  ASSERT_TRUE(demo->waitForExit(20s));
  EXPECT_EQ(demo->standardOutput(),
            "`preferences` threw an error: no place for preferences: neither XDG_CONFIG_HOME nor HOME is an "
            "absolute path. The app may not function as expected until you remove this plugin from "
            "brisk.json\n");
}

TEST_F(DemoEndToEndTest, under_a_german_locale_it_counts_without_separators_and_speaks_english) {
  std::vector<EnvironmentChange> environment = desktop();
  environment.push_back({"LC_ALL", "de_DE.UTF-8"});
  const unsigned long window = launch(environment);
  EXPECT_EQ(xdotool("getwindowname " + std::to_string(window)), std::string(kDemoTitle) + "\n");
  press(window, 3);
  expectWindowMatches(window, "count_3_800x600_x1");

  testing::requestWindowClose(display(), window);
  ASSERT_EQ(demo->waitForExit(20s), 0);
  EXPECT_EQ(demo->standardError(), "") << "scripts/setup generates de_DE.UTF-8";
}

TEST_F(DemoEndToEndTest, a_locale_that_is_not_installed_is_named_in_one_line_and_the_window_still_counts) {
  std::vector<EnvironmentChange> environment = desktop();
  environment.push_back({"LC_ALL", "zz_ZZ.UTF-8"});
  const unsigned long window = launch(environment);
  press(window, 3);
  expectWindowMatches(window, "count_3_800x600_x1");

  testing::requestWindowClose(display(), window);
  ASSERT_EQ(demo->waitForExit(20s), 0);
  EXPECT_EQ(demo->standardError(),
            "brisk: LC_ALL=zz_ZZ.UTF-8 names a locale that is not installed; using the C locale\n");
}

TEST_F(DemoEndToEndTest, without_a_display_it_says_so_in_one_line_and_exits_with_one) {
  std::vector<EnvironmentChange> environment = desktop();
  environment.push_back({"DISPLAY", std::nullopt});
  demo = std::make_unique<ChildProcess>(BRISK_DEMO_PROGRAM, environment);

  ASSERT_EQ(demo->waitForExit(20s), 1);
  const std::string& error = demo->standardError();
  EXPECT_TRUE(error.starts_with("brisk: no display available")) << error;
  EXPECT_EQ(error.find('\n'), error.size() - 1) << "one line: " << error;
  EXPECT_EQ(demo->standardOutput(), "");
}

// A server of its own, which the test takes away under the program. The hang-up wakes the program's sleep
// at once; the bound below is for a machine under load, not a figure.
TEST(DemoWithoutItsServer, a_server_that_goes_away_ends_it_with_one_line_and_status_one) {
  auto server = std::make_unique<testing::XvfbServer>();
  const testing::SessionBus bus;
  const std::string display = server->display();
  testing::ChildProcess demo(BRISK_DEMO_PROGRAM, {{"LC_ALL", "C.UTF-8"},
                                                  {"DISPLAY", display},
                                                  {"DBUS_SESSION_BUS_ADDRESS", bus.address()},
                                                  {"WAYLAND_DISPLAY", std::nullopt},
                                                  {"HOME", ::testing::TempDir()}});
  {
    // Closed before the server goes, which Xlib would not survive.
    testing::XConnection x(display);
    ASSERT_TRUE(testing::waitUntil([&] { return x.findWindow(testing::kDemoTitle).has_value(); }, 30s));
  }
  server.reset();
  ASSERT_EQ(demo.waitForExit(20s), 1) << "stderr: " << demo.standardError();
  EXPECT_EQ(demo.standardError(), "brisk: lost the connection to the X server (" + display + ")\n");
}

}  // namespace
}  // namespace brisk
