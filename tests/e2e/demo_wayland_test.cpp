// The shipped program on weston, nested in the private X server (tests/e2e/nested_session_test.h).

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/counter_app.h"
#include "testing/demo_window.h"
#include "testing/nested_weston.h"
#include "testing/process_maps.h"
#include "testing/temporary_directory.h"
#include "testing/test_desktop.h"
#include "testing/x_connection.h"
#include "testing/xcursor_file.h"
#include "tests/e2e/nested_session_test.h"

namespace brisk {
namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::EnvironmentChange;
using testing::NestedWeston;
using testing::waitUntil;

// weston draws the cursor into its output; the pointer rests in the bottom-left corner, below these rows.
constexpr int kCursorRows = 16;

class DemoOnWaylandTest : public testing::NestedSessionTest<NestedWeston> {
 protected:
  void startWeston(NestedWeston::Options options) {
    compositor = std::make_unique<NestedWeston>(display(), options);
  }

  /// Opens the program, its environment changed by `extra`, on weston's desktop shell, which leaves
  /// decorations to the window, with room around its 800 × 600 window, and returns where its app bar's
  /// top-right corner then is.
  std::optional<Point> openOnTheDesktop(const std::vector<EnvironmentChange>& extra = {}) {
    startWeston({.shell = NestedWeston::Shell::desktop, .width = kDesktopWidth, .height = 760});
    restPointer();
    std::vector<EnvironmentChange> environment = session();
    environment.insert(environment.end(), extra.begin(), extra.end());
    demo = std::make_unique<ChildProcess>(BRISK_DEMO_PROGRAM, environment);
    const std::optional<Point> shown = appBarCorner([](Point) { return true; });
    if (!shown) return std::nullopt;
    // The shell places a window at random, its title bar at times under the panel: drag it by the page
    // with the shell's move binding (Super and the left button) so that the app bar starts at a known row.
    constexpr double kAppBarTop = 200;
    const Point grip = *shown + Point{-400, 200};
    movePointer(grip);
    const Point dropped = grip + Point{0, kAppBarTop - shown->y};
    xdotool("keydown super mousedown 1 mousemove --window " + std::to_string(compositor->window()) + " " +
            std::to_string(int(dropped.x)) + " " + std::to_string(int(dropped.y)) + " mouseup 1 keyup super");
    return appBarCorner([&](Point at) { return at.y == kAppBarTop; });
  }

  static constexpr int kDesktopWidth = 1000;

  /// Waits until the output, but for the rows of the resting cursor, looks like the reference image
  /// tests/app/golden/<name>.png.
  void expectOutputMatches(const std::string& name) { expectMatches(name, output(), kCursorRows); }
};

TEST_F(DemoOnWaylandTest, opens_on_the_compositor_in_the_schemes_colours_looking_like_the_reference_at_zero) {
  startWeston({});
  restPointer();
  launch();
  const auto output = shot({0, 0, 800, 600});
  ASSERT_TRUE(output);
  EXPECT_EQ(output->at(799, 63), testing::kDemoAppBarColor);
  EXPECT_EQ(output->at(400, 100), testing::kDemoPageColor);
  EXPECT_EQ(output->at(734, 556), testing::kDemoButtonColor);

  expectOutputMatches("count_0_800x600_x1");
  EXPECT_FALSE(x().findWindow(testing::kDemoTitle)) << "it opened an X11 window in a Wayland session";
}

TEST_F(DemoOnWaylandTest, three_clicks_on_the_button_show_three) {
  startWeston({});
  restPointer();
  launch();
  movePointer(testing::counterButtonCentre(testing::kDemoWindowSize));
  for (int i = 0; i < 3; ++i) xdotool("click 1");
  movePointer({0, 599});
  expectOutputMatches("count_3_800x600_x1");
}

TEST_F(DemoOnWaylandTest, at_output_scale_two_every_pixel_is_the_references_at_pixel_ratio_two) {
  startWeston({.width = 400, .height = 300, .scale = 2});
  restPointer();
  launch();
  expectOutputMatches("count_0_400x300_x2");
}

TEST_F(DemoOnWaylandTest, the_close_button_of_the_decorations_it_draws_ends_the_process_with_status_zero) {
  const std::optional<Point> corner = openOnTheDesktop();
  ASSERT_TRUE(corner);
  // The title bar sits right above the content, its close button rightmost. Its left part holds nothing but
  // its colour, where the desktop's patterned background would show if it were not drawn.
  const auto titleBar = shot({static_cast<int>(corner->x) - 790, static_cast<int>(corner->y) - 4, 200, 1});
  ASSERT_TRUE(titleBar);
  EXPECT_TRUE(std::all_of(titleBar->pixels.begin(), titleBar->pixels.end(), [&](std::uint32_t pixel) {
    return pixel == titleBar->pixels.front();
  })) << "no title bar above the window";
  movePointer({corner->x - 16, corner->y - 12});
  xdotool("click 1");
  EXPECT_EQ(demo->waitForExit(20s), 0) << "stderr: " << demo->standardError();
}

TEST_F(DemoOnWaylandTest,
       its_maximize_button_fills_the_desktop_and_a_double_click_on_the_title_puts_it_back) {
  const std::optional<Point> placed = openOnTheDesktop();
  ASSERT_TRUE(placed);
  // The maximize button is second from the right.
  movePointer({placed->x - 48, placed->y - 16});
  xdotool("click 1");
  // The app bar's last column is then the output's, and its title bar lies right under the panel.
  const std::optional<Point> maximized = appBarCorner([](Point at) { return at.x == kDesktopWidth - 1; });
  ASSERT_TRUE(maximized);
  movePointer({maximized->x - 400, maximized->y - 16});
  xdotool("click --repeat 2 --delay 100 1");
  EXPECT_TRUE(appBarCorner([&](Point at) { return at == *placed; })) << "not back where it was";
  EXPECT_EQ(demo->standardError(), "");
}

TEST_F(DemoOnWaylandTest, dragging_the_border_beside_it_resizes_it) {
  // The protocol as the program speaks it tells when weston has taken up the resize it asked for.
  const std::optional<Point> placed = openOnTheDesktop({{"WAYLAND_DEBUG", "client"}});
  ASSERT_TRUE(placed);
  // Just right of the content, within the border that the window leaves there for the pointer.
  const Point grip{placed->x + 4, placed->y + 300};
  movePointer(grip);
  const std::size_t pressed = demo->standardError().size();
  xdotool("mousedown 1");
  // weston answers the request with a configure that says the window is being resized; only motion after
  // that resizes it.
  const std::regex resizeTakenUp(R"(xdg_toplevel@\d+\.resize\([^]*xdg_toplevel@\d+\.configure\()");
  ASSERT_TRUE(
      waitUntil([&] { return std::regex_search(demo->standardError().substr(pressed), resizeTakenUp); },
                kStartTimeout));
  movePointer(grip - Point{100, 0});
  xdotool("mouseup 1");
  EXPECT_TRUE(appBarCorner([&](Point at) { return at == *placed - Point{100, 0}; })) << "not 100 narrower";
}

// weston offers no cursor shapes, so the window draws its cursors from the theme: here one of the test's
// own, whose arrow is all green and whose arrow for resizing from the right is all red.
TEST_F(DemoOnWaylandTest, over_the_border_beside_it_the_pointer_shows_the_arrow_that_resizes_from_there) {
  constexpr std::uint32_t kArrow = 0xFF00FF00;
  constexpr std::uint32_t kRightArrow = 0xFFFF0000;
  const testing::TemporaryDirectory themes;
  testing::writeXcursorFile(themes.path() / "brisk-e2e/cursors/default", {{.pixel = kArrow}});
  testing::writeXcursorFile(themes.path() / "brisk-e2e/cursors/e-resize", {{.pixel = kRightArrow}});
  const std::optional<Point> placed = openOnTheDesktop(
      {{"XCURSOR_PATH", themes.path().string()}, {"XCURSOR_THEME", "brisk-e2e"}, {"XCURSOR_SIZE", "24"}});
  ASSERT_TRUE(placed);
  // weston draws the cursor into its output, its hotspot (the top-left pixel here) at the pointer.
  const auto cursorAt = [&](Point pointer, std::uint32_t expected) {
    movePointer(pointer);
    return waitUntil(
        [&] {
          const auto pixel = shot({static_cast<int>(pointer.x) + 10, static_cast<int>(pointer.y) + 10, 1, 1});
          return pixel && pixel->pixels.front() == expected;
        },
        kSettleTimeout);
  };
  EXPECT_TRUE(cursorAt({placed->x - 400, placed->y + 300}, kArrow)) << "over the page";
  EXPECT_TRUE(cursorAt({placed->x + 4, placed->y + 300}, kRightArrow)) << "over the right border";
  EXPECT_TRUE(cursorAt({placed->x - 400, placed->y - 16}, kArrow)) << "over the title bar";
}

TEST_F(DemoOnWaylandTest, a_termination_signal_ends_the_process_with_status_zero) {
  startWeston({});
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sigabbrev_np(signal));
    launch();
    kill(demo->pid(), signal);
    EXPECT_EQ(demo->waitForExit(20s), 0) << "stderr: " << demo->standardError();
    EXPECT_EQ(demo->standardError(), "");
    // Until weston repaints without it, its output still shows the window that went.
    ASSERT_TRUE(waitUntil([&] { return shot({0, 0, 1, 1})->at(0, 0) != testing::kDemoAppBarColor; }, 10s));
  }
}

TEST_F(DemoOnWaylandTest, maps_no_sdl_library) {
  startWeston({});
  launch();
  EXPECT_TRUE(testing::mapsFile(demo->pid(), "/libwayland-client")) << "the maps were read";
  EXPECT_FALSE(testing::mapsFile(demo->pid(), "/libSDL2"));
}

// The protocol as the program speaks it (WAYLAND_DEBUG): the toplevel has its title before the surface's
// first commit, so that the compositor never shows it untitled.
TEST_F(DemoOnWaylandTest, the_window_is_titled_before_its_first_commit) {
  startWeston({});
  std::vector<EnvironmentChange> environment = session();
  environment.push_back({"WAYLAND_DEBUG", "client"});
  demo = std::make_unique<ChildProcess>(BRISK_DEMO_PROGRAM, environment);
  const std::string title = "set_title(\"Brisk Demo\")";
  ASSERT_TRUE(
      waitUntil([&] { return demo->standardError().find(".commit()") != std::string::npos; }, kStartTimeout))
      << demo->standardError();
  ASSERT_TRUE(
      waitUntil([&] { return demo->standardError().find(title) != std::string::npos; }, kStartTimeout));
  const std::string& log = demo->standardError();
  EXPECT_LT(log.find(title), log.find(".commit()")) << log;
}

// Each configure the program acknowledges takes effect with the next commit of its surface, and so do the
// decorations drawn for it on synchronised subsurfaces. A configure that changes nothing the program draws,
// as the window's activation right after it is mapped, must be committed all the same, or the decorations
// are gone. Without a session bus nothing else makes the program draw again.
TEST_F(DemoOnWaylandTest, a_configure_that_changes_nothing_it_draws_is_committed_with_its_decorations) {
  startWeston({.shell = NestedWeston::Shell::desktop, .width = 1000, .height = 760});
  std::vector<EnvironmentChange> environment = session();
  environment.push_back({"WAYLAND_DEBUG", "client"});
  environment.push_back({"DBUS_SESSION_BUS_ADDRESS", std::nullopt});
  demo = std::make_unique<ChildProcess>(BRISK_DEMO_PROGRAM, environment);
  const std::regex surfaceOfToplevel(R"(get_xdg_surface\(new id xdg_surface@\d+, (wl_surface@\d+)\))");
  std::smatch match;
  ASSERT_TRUE(waitUntil(
      [&] {
        const std::string& log = demo->standardError();
        // The first configure, then the one that activates the mapped window.
        return std::regex_search(log, match, surfaceOfToplevel) &&
               log.find("ack_configure(") != log.rfind("ack_configure(");
      },
      kStartTimeout))
      << demo->standardError();
  const std::string commit = match[1].str() + ".commit()";
  const bool committed = waitUntil(
      [&] {
        const std::string& log = demo->standardError();
        return log.find(commit, log.rfind("ack_configure(")) != std::string::npos;
      },
      kSettleTimeout);
  EXPECT_TRUE(committed) << demo->standardError();
}

TEST_F(DemoOnWaylandTest, a_compositor_that_goes_away_ends_it_with_one_line_and_status_one) {
  startWeston({});
  launch();
  compositor->stop();
  ASSERT_EQ(demo->waitForExit(20s), 1);
  const std::string& error = demo->standardError();
  EXPECT_TRUE(error.starts_with("brisk: lost the connection to the Wayland compositor (brisk-test)"))
      << error;
  EXPECT_EQ(error.find('\n'), error.size() - 1) << "one line: " << error;
}

TEST_F(DemoOnWaylandTest, with_no_compositor_at_its_name_and_no_x_display_it_says_so_in_one_line) {
  std::vector<EnvironmentChange> environment{{"LC_ALL", "C.UTF-8"},
                                             {"WAYLAND_DISPLAY", "brisk-nobody-here"},
                                             {"DISPLAY", std::nullopt},
                                             {"DBUS_SESSION_BUS_ADDRESS", busAddress()}};
  demo = std::make_unique<ChildProcess>(BRISK_DEMO_PROGRAM, environment);
  ASSERT_EQ(demo->waitForExit(20s), 1);
  const std::string& error = demo->standardError();
  EXPECT_TRUE(
      error.starts_with("brisk: no display available (no Wayland compositor answers at brisk-nobody-here;"))
      << error;
  EXPECT_EQ(error.find('\n'), error.size() - 1) << "one line: " << error;
  EXPECT_EQ(demo->standardOutput(), "");
}

}  // namespace
}  // namespace brisk
