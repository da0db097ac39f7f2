// The shipped program on a Wayland compositor, started as a user of a Wayland session would: weston nested
// in a private X server gives it a real seat for xdotool's clicks, and its output is read from weston's
// window. The session also has an X display, as desktop sessions do, and the program must not use it.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "paint/surface.h"
#include "testing/child_process.h"
#include "testing/counter_app.h"
#include "testing/demo_window.h"
#include "testing/desktop_test.h"
#include "testing/golden.h"
#include "testing/nested_weston.h"
#include "testing/process_maps.h"
#include "testing/test_desktop.h"
#include "testing/x_connection.h"

namespace brisk {
namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::EnvironmentChange;
using testing::NestedWeston;
using testing::PixelArea;
using testing::waitUntil;
using testing::WindowImage;

constexpr auto kStartTimeout = 30s;
constexpr auto kSettleTimeout = 15s;
// weston draws the cursor into its output; the pointer rests in the bottom-left corner, below these rows.
constexpr int kCursorRows = 16;

/// The top-right pixel of the app bar in `output`, found by the bar's bottom edge above the page: its
/// top may be hidden, or above the output.
std::optional<Point> appBarTopRight(const WindowImage& output) {
  constexpr int kBarHeight = 64;
  for (int y = output.area.y; y + 1 < output.area.y + output.area.height; ++y) {
    for (int x = output.area.x + output.area.width - 1; x >= output.area.x; --x) {
      if (output.at(x, y) == testing::kDemoAppBarColor && output.at(x, y + 1) == testing::kDemoPageColor)
        return Point{static_cast<double>(x), static_cast<double>(y + 1 - kBarHeight)};
    }
  }
  return std::nullopt;
}

class DemoOnWaylandTest : public testing::DesktopTest<> {
 protected:
  void TearDown() override {
    DesktopTest::TearDown();
    weston.reset();
  }

  void startWeston(NestedWeston::Options options) {
    weston = std::make_unique<NestedWeston>(display(), options);
  }

  std::vector<EnvironmentChange> session() const {
    const std::string home = ::testing::TempDir() + "e2e-wayland-home";
    std::filesystem::create_directories(home);
    std::vector<EnvironmentChange> environment{{"LC_ALL", "C.UTF-8"},
                                               {"DISPLAY", display()},
                                               {"DBUS_SESSION_BUS_ADDRESS", busAddress()},
                                               {"SDL_VIDEODRIVER", std::nullopt},
                                               {"HOME", home},
                                               {"XDG_CONFIG_HOME", std::nullopt}};
    for (const auto& change : weston->clientEnvironment()) environment.push_back(change);
    return environment;
  }

  std::optional<WindowImage> shot(PixelArea area) { return x().capture(weston->window(), area); }

  /// Starts brisk-demo and waits until `probe` (output pixels) shows the app bar's colour.
  void launch(Point probe = {0, 0}) {
    demo = std::make_unique<ChildProcess>(BRISK_DEMO_PROGRAM, session());
    const PixelArea at{static_cast<int>(probe.x), static_cast<int>(probe.y), 1, 1};
    const bool painted = waitUntil(
        [&] {
          const auto pixel = shot(at);
          return pixel && pixel->at(at.x, at.y) == testing::kDemoAppBarColor;
        },
        kStartTimeout);
    ASSERT_TRUE(painted) << "no first frame; stderr: " << demo->standardError();
  }

  /// Puts the pointer in the bottom-left corner of the output before the program starts, out of the way of
  /// what the tests compare. weston follows the X pointer by its moves alone, except when it enters weston's
  /// window, so the pointer first leaves the window, and its position on the output is known from then on.
  void restPointer() {
    const auto area = x().windowArea(weston->window());
    ASSERT_TRUE(area);
    xdotool("mousemove " + std::to_string(area->x + area->width) + " " +
            std::to_string(area->y + area->height) + " mousemove --window " +
            std::to_string(weston->window()) + " 0 " + std::to_string(area->height - 1));
  }

  /// Moves the pointer to `to` (output pixels) over the program's window and waits until weston has drawn
  /// the cursor there: weston gives a surface the pointer when it repaints, so a click sent sooner would go
  /// nowhere.
  void movePointer(Point to) {
    const auto window = x().windowArea(weston->window());
    ASSERT_TRUE(window);
    // Where the arrow is drawn: from its tip, which is at the pointer, down and to the right.
    const int x = static_cast<int>(to.x);
    const int y = static_cast<int>(to.y);
    const PixelArea under{x, y, std::min(8, window->width - x), std::min(8, window->height - y)};
    const auto before = shot(under);
    xdotool("mousemove --window " + std::to_string(weston->window()) + " " + std::to_string(int(to.x)) + " " +
            std::to_string(int(to.y)));
    EXPECT_TRUE(
        waitUntil([&] { return shot(under) && (!before || shot(under)->pixels != before->pixels); }, 10s))
        << "the cursor never showed at " << to.x << "," << to.y;
  }

  /// Waits until the output, but for the rows of the resting cursor, looks like the reference image
  /// tests/app/golden/<name>.png; on a mismatch, says what differs and leaves the capture and a diff image
  /// in the build directory.
  void expectOutputMatches(const std::string& name) {
    std::string mismatch = "the output could not be read";
    const bool same = waitUntil(
        [&] {
          const auto area = x().windowArea(weston->window());
          const std::optional<WindowImage> image = area ? shot(*area) : std::nullopt;
          if (!image) return false;
          std::vector<std::uint32_t> pixels = image->pixels;
          const Surface lent(reinterpret_cast<std::uint8_t*>(pixels.data()), image->area.width,
                             image->area.height, image->area.width * static_cast<int>(sizeof(std::uint32_t)));
          mismatch = testing::matchesGolden(lent, BRISK_SOURCE_DIR "/tests/app/golden/" + name + ".png",
                                            BRISK_BINARY_DIR "/tests/e2e/wayland", kCursorRows);
          return mismatch.empty();
        },
        kSettleTimeout);
    EXPECT_TRUE(same) << mismatch;
  }

  std::unique_ptr<NestedWeston> weston;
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
  // A desktop shell, which leaves decorations to the window, with room around an 800 × 600 window.
  startWeston({.shell = NestedWeston::Shell::desktop, .width = 1000, .height = 760});
  restPointer();
  demo = std::make_unique<ChildProcess>(BRISK_DEMO_PROGRAM, session());
  // The app bar's top-right corner on the output, once `placed` holds for it.
  const auto appBarCorner = [&](const std::function<bool(Point)>& placed) -> std::optional<Point> {
    std::optional<WindowImage> output;
    std::optional<Point> corner;
    if (waitUntil(
            [&] {
              output = shot({0, 0, 1000, 760});
              corner = output ? appBarTopRight(*output) : std::nullopt;
              return corner && placed(*corner);
            },
            kStartTimeout))
      return corner;
    const std::string saved = BRISK_BINARY_DIR "/tests/e2e/wayland_desktop_shell_output.png";
    if (output) output->writePng(saved);
    ADD_FAILURE() << "the window did not show where expected (the output is in " << saved << ")"
                  << (x().findWindow(testing::kDemoTitle) ? "; it opened an X11 window instead" : "")
                  << "; stderr: " << demo->standardError() << "; weston's log:\n"
                  << weston->log();
    return std::nullopt;
  };
  const std::optional<Point> shown = appBarCorner([](Point) { return true; });
  ASSERT_TRUE(shown);

  // The shell places a window at random, its title bar at times under the panel: drag it by the page with
  // the shell's move binding (Super and the left button) so that the app bar starts at a known row.
  constexpr double kAppBarTop = 200;
  const Point grip = *shown + Point{-400, 200};
  movePointer(grip);
  const Point dropped = grip + Point{0, kAppBarTop - shown->y};
  xdotool("keydown super mousedown 1 mousemove --window " + std::to_string(weston->window()) + " " +
          std::to_string(int(dropped.x)) + " " + std::to_string(int(dropped.y)) + " mouseup 1 keyup super");
  const std::optional<Point> corner = appBarCorner([&](Point at) { return at.y == kAppBarTop; });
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
  weston->stop();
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
