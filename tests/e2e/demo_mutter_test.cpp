// The shipped program on GNOME's compositor, mutter, nested in the private X server
// (tests/e2e/nested_session_test.h). mutter offers no server-side decorations: the program draws its own
// title bar, and mutter places the window in the middle of its output.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "testing/child_process.h"
#include "testing/counter_app.h"
#include "testing/demo_window.h"
#include "testing/nested_mutter.h"
#include "testing/test_desktop.h"
#include "tests/e2e/nested_session_test.h"

namespace brisk {
namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::NestedMutter;
using testing::PixelArea;

class DemoOnMutterTest : public testing::NestedSessionTest<NestedMutter> {
 protected:
  /// mutter with room around the decorated window, the pointer resting in a corner of the desktop, and the
  /// program started on it.
  void SetUp() override {
    if (!testing::isOnPath("mutter")) GTEST_SKIP() << "mutter is not installed (scripts/setup installs it)";
    compositor = std::make_unique<NestedMutter>(display(), busAddress(), NestedMutter::Options{});
    restPointer();
    demo = std::make_unique<ChildProcess>(BRISK_DEMO_PROGRAM, session());
  }

  /// The window's content, 800 × 600 below its title bar, once it shows; a failure when it does not.
  std::optional<PixelArea> content() {
    const std::optional<Point> corner = appBarCorner([](Point) { return true; });
    if (!corner) return std::nullopt;
    return PixelArea{static_cast<int>(corner->x) - 799, static_cast<int>(corner->y), 800, 600};
  }
};

TEST_F(DemoOnMutterTest, opens_on_the_compositor_looking_like_the_reference_at_zero) {
  const std::optional<PixelArea> window = content();
  ASSERT_TRUE(window);
  expectMatches("count_0_800x600_x1", *window);
  EXPECT_FALSE(x().findWindow(testing::kDemoTitle)) << "it opened an X11 window in a Wayland session";
}

TEST_F(DemoOnMutterTest, three_clicks_on_the_button_show_three) {
  const std::optional<PixelArea> window = content();
  ASSERT_TRUE(window);
  const Point origin{static_cast<double>(window->x), static_cast<double>(window->y)};
  clickButtonThreeTimes(origin + testing::counterButtonCentre(testing::kDemoWindowSize));
  expectMatches("count_3_800x600_x1", *window);
}

TEST_F(DemoOnMutterTest, draws_its_title_bar_whose_close_button_ends_the_process_with_status_zero) {
  const std::optional<PixelArea> window = content();
  ASSERT_TRUE(window);
  // Right above the content, the title bar's left part holds nothing but its colour, which is not the
  // desktop's beside the window.
  const int row = window->y - 4;
  const auto titleBar = shot({window->x + 10, row, 200, 1});
  const auto beside = shot({0, row, 1, 1});
  ASSERT_TRUE(titleBar && beside);
  EXPECT_TRUE(std::all_of(titleBar->pixels.begin(), titleBar->pixels.end(), [&](std::uint32_t pixel) {
    return pixel == titleBar->pixels.front();
  })) << "no title bar above the window";
  EXPECT_NE(titleBar->pixels.front(), beside->pixels.front()) << "the desktop shows above the window";

  // The close button is the rightmost of the title bar's.
  movePointer({static_cast<double>(window->x + window->width - 17), static_cast<double>(row - 8)});
  xdotool("click 1");
  EXPECT_EQ(demo->waitForExit(20s), 0) << "stderr: " << demo->standardError();
  EXPECT_EQ(demo->standardError(), "");
}

}  // namespace
}  // namespace brisk
