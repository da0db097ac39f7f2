// The shipped program on sway, nested in the private X server (tests/e2e/nested_session_test.h). sway
// tiles: a lone window is given the whole output, without borders here, and sway's decorations
// (xdg-decoration) rather than its own.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/counter_app.h"
#include "testing/demo_window.h"
#include "testing/nested_sway.h"
#include "testing/test_desktop.h"
#include "tests/e2e/nested_session_test.h"

namespace brisk {
namespace {

using namespace std::chrono_literals;
using testing::NestedSway;

/// The objects that make the program's window, by their numbers in its WAYLAND_DEBUG log, which are also
/// theirs in sway's.
struct WindowObjects {
  std::string surface;
  std::string xdgSurface;
  std::string toplevel;
  std::string decoration;
};

std::optional<WindowObjects> windowObjects(const std::string& log) {
  std::smatch role;
  if (!std::regex_search(log, role,
                         std::regex(R"(get_xdg_surface\(new id xdg_surface@(\d+), wl_surface@(\d+)\))")))
    return std::nullopt;
  WindowObjects objects{.surface = role[2], .xdgSurface = role[1]};
  std::smatch toplevel;
  if (!std::regex_search(
          log, toplevel,
          std::regex("xdg_surface@" + objects.xdgSurface + R"(\.get_toplevel\(new id xdg_toplevel@(\d+)\))")))
    return std::nullopt;
  objects.toplevel = toplevel[1];
  std::smatch decoration;
  if (!std::regex_search(
          log, decoration,
          std::regex(R"(get_toplevel_decoration\(new id zxdg_toplevel_decoration_v1@(\d+), xdg_toplevel@)" +
                     objects.toplevel + R"(\))")))
    return std::nullopt;
  objects.decoration = decoration[1];
  return objects;
}

class DemoOnSwayTest : public testing::NestedSessionTest<NestedSway> {
 protected:
  void SetUp() override {
    if (!testing::isOnPath("sway")) GTEST_SKIP() << "sway is not installed (scripts/setup installs it)";
  }

  /// sway with an output of `options`, the pointer resting in a corner of it, and the program started on it.
  void open(NestedSway::Options options = {}) {
    compositor = std::make_unique<NestedSway>(display(), options);
    restPointer();
    launch();
  }

  /// Starts sway and the program on it, the program printing the protocol as it speaks it
  /// (WAYLAND_DEBUG), and waits until it has shown its first frame. Returns the objects of its window.
  std::optional<WindowObjects> openSpeakingTheProtocol() {
    compositor = std::make_unique<NestedSway>(display(), NestedSway::Options{});
    std::vector<testing::EnvironmentChange> environment = session();
    environment.push_back({"WAYLAND_DEBUG", "client"});
    demo = std::make_unique<testing::ChildProcess>(BRISK_DEMO_PROGRAM, environment);
    std::optional<WindowObjects> objects;
    const bool shown = testing::waitUntil(
        [&] {
          const std::string& log = demo->standardError();
          objects = windowObjects(log);
          return objects && log.find("wl_surface@" + objects->surface + ".attach(") != std::string::npos;
        },
        kStartTimeout);
    EXPECT_TRUE(shown) << demo->standardError();
    return shown ? objects : std::nullopt;
  }

  /// Expects the program to end with status 0 and nothing on standard error, as it does when `how`.
  void expectCleanExit(const std::string& how) {
    EXPECT_EQ(demo->waitForExit(20s), 0)
        << "it did not end cleanly when " << how
        << " (under the sanitizers, a leaked Wayland proxy is an object it never destroyed, such as its "
           "window's decoration); stderr: "
        << demo->standardError();
    EXPECT_EQ(demo->standardError(), "");
  }
};

TEST_F(DemoOnSwayTest, fills_its_tile_looking_like_the_reference_at_zero) {
  open();
  expectMatches("count_0_800x600_x1", output());
  EXPECT_FALSE(x().findWindow(testing::kDemoTitle)) << "it opened an X11 window in a Wayland session";
}

TEST_F(DemoOnSwayTest, three_clicks_on_the_button_show_three) {
  open();
  clickButtonThreeTimes(testing::counterButtonCentre(testing::kDemoWindowSize));
  expectMatches("count_3_800x600_x1", output());
}

// A tile of its own size would prove nothing: this one is half of it, drawn at twice the density.
TEST_F(DemoOnSwayTest, at_output_scale_two_it_fills_a_smaller_tile_at_pixel_ratio_two) {
  open({.width = 400, .height = 300, .scale = 2});
  expectMatches("count_0_400x300_x2", output());
}

TEST_F(DemoOnSwayTest, a_termination_signal_ends_the_process_with_status_zero) {
  open();
  kill(demo->pid(), SIGTERM);
  expectCleanExit("it was sent SIGTERM");
}

// sway's log has every message of the session: a protocol error that sway finds in what the program sends
// as its window goes would show there, the program disconnected.
TEST_F(DemoOnSwayTest, closing_the_window_ends_the_process_with_status_zero_and_no_protocol_error) {
  open();
  // As a key bound to kill would, for the window of this title, which sway must know it by.
  compositor->command("[title=\"^Brisk Demo$\"] kill");
  expectCleanExit("sway closed its window");
  // sway has handled all the program sent once the window is gone from its tree.
  ASSERT_TRUE(testing::waitUntil(
      [&] { return compositor->tree().find("\"Brisk Demo\"") == std::string::npos; }, 10s));
  const std::string log = compositor->log();
  const std::size_t error = log.find("wl_display@1.error(");
  EXPECT_EQ(error, std::string::npos) << "sway disconnected the program for a protocol error as its window "
                                         "closed: "
                                      << log.substr(error, log.find('\n', error) - error);
}

// Titled and limited before sway first sees the surface, so that it never shows otherwise.
TEST_F(DemoOnSwayTest, the_toplevel_has_its_title_and_minimum_size_before_its_first_commit) {
  const std::optional<WindowObjects> window = openSpeakingTheProtocol();
  ASSERT_TRUE(window);
  const std::string& log = demo->standardError();
  const std::size_t firstCommit = log.find("wl_surface@" + window->surface + ".commit()");
  const std::string toplevel = "xdg_toplevel@" + window->toplevel;
  EXPECT_LT(log.find(toplevel + ".set_title(\"Brisk Demo\")"), firstCommit) << log;
  EXPECT_LT(log.find(toplevel + ".set_min_size(320, 240)"), firstCommit) << log;
  EXPECT_LT(log.find(toplevel + ".set_app_id(\"dev.brisk.demo\")"), firstCommit) << log;
}

// The program asks sway to decorate its window and is told that sway does (mode 2) before it attaches
// anything. As it ends, the decoration must go before the toplevel it decorates, which goes before its
// xdg_surface and that before the surface, and sway must have handled all of it before the program
// disconnects.
TEST_F(DemoOnSwayTest, sway_decorates_it_as_asked_and_the_decoration_goes_first_as_it_ends) {
  const std::optional<WindowObjects> window = openSpeakingTheProtocol();
  ASSERT_TRUE(window);
  const std::string decoration = "zxdg_toplevel_decoration_v1@" + window->decoration;
  {
    const std::string& log = demo->standardError();
    EXPECT_NE(log.find(decoration + ".set_mode(2)"), std::string::npos) << log;
    EXPECT_LT(log.find(decoration + ".configure(2)"), log.find("wl_surface@" + window->surface + ".attach("))
        << log;
  }
  kill(demo->pid(), SIGTERM);
  ASSERT_EQ(demo->waitForExit(20s), 0) << demo->standardError();

  const std::vector<std::string> teardown{
      decoration + ".destroy()", "xdg_toplevel@" + window->toplevel + ".destroy()",
      "xdg_surface@" + window->xdgSurface + ".destroy()", "wl_surface@" + window->surface + ".destroy()"};
  // What the logs say from the window's decoration on.
  const std::string creation = "new id " + decoration;
  const auto expectInOrder = [&](const std::string& log, const std::string& whose) {
    std::size_t previous = 0;
    for (const std::string& request : teardown) {
      const std::size_t found = log.find(request, previous);
      EXPECT_NE(found, std::string::npos) << whose << " has no " << request << " after what went before:\n"
                                          << log.substr(std::min(log.find(creation), log.size()));
      previous = found;
    }
  };
  expectInOrder(demo->standardError(), "the program's log");
  // sway logs a request as it handles it, and drops those it had not read when the program disconnected:
  // the program ended only once sway had handled them all.
  expectInOrder(compositor->log(), "sway's log");
}

}  // namespace
}  // namespace brisk
