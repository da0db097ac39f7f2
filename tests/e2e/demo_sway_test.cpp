// The shipped program on sway, nested in the private X server (tests/e2e/nested_session_test.h). sway
// tiles: a lone window is given the whole output, without borders here, and sway's decorations
// (xdg-decoration) rather than its own.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <memory>
#include <string>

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

}  // namespace
}  // namespace brisk
