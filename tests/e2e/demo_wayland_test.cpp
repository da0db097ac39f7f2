// The shipped program on a Wayland compositor, started as a user of a Wayland session would: weston nested
// in a private X server gives it a real seat for xdotool's clicks, and its output is read from weston's
// window. The session also has an X display, as desktop sessions do, and the program must not use it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "paint/surface.h"
#include "tests/support/child_process.h"
#include "tests/support/counter_app.h"
#include "tests/support/demo_window.h"
#include "tests/support/golden.h"
#include "tests/support/nested_weston.h"
#include "tests/support/test_desktop.h"
#include "tests/support/x_connection.h"

namespace brisk {
namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::commandOutput;
using testing::EnvironmentChange;
using testing::NestedWeston;
using testing::PixelArea;
using testing::WindowImage;

constexpr auto kStartTimeout = 30s;
constexpr auto kSettleTimeout = 15s;
// weston draws the cursor into its output; the pointer rests in the bottom-left corner, below these rows.
constexpr int kCursorRows = 16;

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

class DemoOnWaylandTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = std::make_unique<testing::XvfbServer>();
    bus = std::make_unique<testing::SessionBus>();
  }
  static void TearDownTestSuite() {
    bus.reset();
    server.reset();
  }

  void TearDown() override {
    demo.reset();
    weston.reset();
  }

  void startWeston(NestedWeston::Options options) {
    weston = std::make_unique<NestedWeston>(server->display(), options);
    _x = std::make_unique<testing::XConnection>(server->display());
  }

  std::vector<EnvironmentChange> session() const {
    const std::string home = ::testing::TempDir() + "e2e-wayland-home";
    std::filesystem::create_directories(home);
    std::vector<EnvironmentChange> environment{{"LC_ALL", "C.UTF-8"},
                                               {"DISPLAY", server->display()},
                                               {"DBUS_SESSION_BUS_ADDRESS", bus->address()},
                                               {"SDL_VIDEODRIVER", std::nullopt},
                                               {"HOME", home},
                                               {"XDG_CONFIG_HOME", std::nullopt}};
    for (const auto& change : weston->clientEnvironment()) environment.push_back(change);
    return environment;
  }

  std::optional<WindowImage> shot(PixelArea area) const { return _x->capture(weston->window(), area); }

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

  std::string xdotool(const std::string& arguments) const {
    return commandOutput("DISPLAY=" + server->display() + " timeout 10 xdotool " + arguments);
  }

  /// Puts the pointer in the bottom-left corner of the output before the program starts, out of the way of
  /// what the tests compare.
  void restPointer() {
    const auto area = _x->windowArea(weston->window());
    ASSERT_TRUE(area);
    xdotool("mousemove --window " + std::to_string(weston->window()) + " 0 " +
            std::to_string(area->height - 1));
  }

  /// Moves the pointer to `to` (output pixels) over the program's window and waits until weston has drawn
  /// the cursor there: weston gives a surface the pointer when it repaints, so a click sent sooner would go
  /// nowhere.
  void movePointer(Point to) {
    const auto window = _x->windowArea(weston->window());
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
          const auto area = _x->windowArea(weston->window());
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

  static inline std::unique_ptr<testing::XvfbServer> server;
  static inline std::unique_ptr<testing::SessionBus> bus;
  std::unique_ptr<NestedWeston> weston;
  std::unique_ptr<testing::XConnection> _x;
  std::unique_ptr<ChildProcess> demo;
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
  EXPECT_FALSE(_x->findWindow(testing::kDemoTitle)) << "it opened an X11 window in a Wayland session";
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
  demo = std::make_unique<ChildProcess>(BRISK_DEMO_PROGRAM, session());
  // The shell places the window where it likes: find the app bar's top-right corner.
  std::optional<Point> appBarCorner;
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto output = shot({0, 0, 1000, 760});
        if (!output) return false;
        for (int y = 0; y < 760 && !appBarCorner; ++y) {
          for (int x = 999; x >= 0; --x) {
            if (output->at(x, y) == testing::kDemoAppBarColor &&
                output->at(x, y + 63) == testing::kDemoAppBarColor) {
              appBarCorner = Point{static_cast<double>(x), static_cast<double>(y)};
              break;
            }
          }
        }
        return appBarCorner.has_value();
      },
      kStartTimeout))
      << "the window never showed; stderr: " << demo->standardError();

  // The title bar sits right above the content, its close button rightmost.
  movePointer({appBarCorner->x - 16, appBarCorner->y - 12});
  xdotool("click 1");
  EXPECT_EQ(demo->waitForExit(20s), 0) << "stderr: " << demo->standardError();
}

TEST_F(DemoOnWaylandTest, a_compositor_that_goes_away_ends_it_with_one_line_and_status_one) {
  startWeston({});
  launch();
  weston->stop();
  ASSERT_EQ(demo->waitForExit(20s), 1);
  const std::string& error = demo->standardError();
  EXPECT_TRUE(error.starts_with("lost the connection to the Wayland compositor (brisk-test)")) << error;
  EXPECT_EQ(error.find('\n'), error.size() - 1) << "one line: " << error;
}

TEST_F(DemoOnWaylandTest, with_no_compositor_at_its_name_and_no_x_display_it_says_so_in_one_line) {
  std::vector<EnvironmentChange> environment{{"LC_ALL", "C.UTF-8"},
                                             {"WAYLAND_DISPLAY", "brisk-nobody-here"},
                                             {"DISPLAY", std::nullopt},
                                             {"DBUS_SESSION_BUS_ADDRESS", bus->address()}};
  demo = std::make_unique<ChildProcess>(BRISK_DEMO_PROGRAM, environment);
  ASSERT_EQ(demo->waitForExit(20s), 1);
  const std::string& error = demo->standardError();
  EXPECT_TRUE(error.starts_with("no display available (no Wayland compositor answers at brisk-nobody-here;"))
      << error;
  EXPECT_EQ(error.find('\n'), error.size() - 1) << "one line: " << error;
  EXPECT_EQ(demo->standardOutput(), "");
}

}  // namespace
}  // namespace brisk
