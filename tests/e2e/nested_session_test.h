#pragma once

// The fixture of tests that run the shipped program as a user of a Wayland session would: on a compositor
// nested in the private X server, which gives it a real seat for xdotool's input and whose window shows
// what it draws. The session also has an X display, as desktop sessions do, and the program must not use
// it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/geometry.h"
#include "paint/surface.h"
#include "testing/child_process.h"
#include "testing/demo_window.h"
#include "testing/desktop_test.h"
#include "testing/golden.h"
#include "testing/test_desktop.h"
#include "testing/window_image.h"
#include "testing/x_connection.h"

namespace brisk::testing {

/// The top-right pixel of the app bar in `output`, found by the bar's bottom edge above the page: its top
/// may be hidden, or above the output.
inline std::optional<Point> appBarTopRight(const WindowImage& output) {
  constexpr int kBarHeight = 64;
  for (int y = output.area.y; y + 1 < output.area.y + output.area.height; ++y) {
    for (int x = output.area.x + output.area.width - 1; x >= output.area.x; --x) {
      if (output.at(x, y) == kDemoAppBarColor && output.at(x, y + 1) == kDemoPageColor)
        return Point{static_cast<double>(x), static_cast<double>(y + 1 - kBarHeight)};
    }
  }
  return std::nullopt;
}

/// `Compositor` is one of the nested compositors (testing/nested_compositor.h); a test starts it.
template <typename Compositor>
class NestedSessionTest : public DesktopTest<> {
 protected:
  static constexpr auto kStartTimeout = std::chrono::seconds(30);
  static constexpr auto kSettleTimeout = std::chrono::seconds(15);

  void TearDown() override {
    DesktopTest::TearDown();
    compositor.reset();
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
    for (const auto& change : compositor->clientEnvironment()) environment.push_back(change);
    return environment;
  }

  /// The compositor's output, as an area of its window.
  PixelArea output() { return x().windowArea(compositor->window()).value_or(PixelArea{}); }
  std::optional<WindowImage> shot(PixelArea area) { return x().capture(compositor->window(), area); }

  /// Starts brisk-demo and waits until `probe` (output pixels) shows the app bar's colour.
  void launch(Point probe = {0, 0}) {
    demo = std::make_unique<ChildProcess>(BRISK_DEMO_PROGRAM, session());
    const PixelArea at{static_cast<int>(probe.x), static_cast<int>(probe.y), 1, 1};
    const bool painted = waitUntil(
        [&] {
          const auto pixel = shot(at);
          return pixel && pixel->at(at.x, at.y) == kDemoAppBarColor;
        },
        kStartTimeout);
    ASSERT_TRUE(painted) << "no first frame"
                         << (x().findWindow(kDemoTitle) ? "; it opened an X11 window instead" : "")
                         << "; stderr: " << demo->standardError() << "; " << compositor->name() << "'s log:\n"
                         << compositor->log();
  }

  /// Waits until the running program's app bar shows with its top-right corner (output pixels) where
  /// `placed` holds for it; on a timeout, says what was shown instead and leaves the output in the build
  /// directory.
  std::optional<Point> appBarCorner(const std::function<bool(Point)>& placed) {
    std::optional<WindowImage> image;
    std::optional<Point> corner;
    if (waitUntil(
            [&] {
              image = shot(output());
              corner = image ? appBarTopRight(*image) : std::nullopt;
              return corner && placed(*corner);
            },
            kStartTimeout))
      return corner;
    const std::string saved = BRISK_BINARY_DIR "/tests/e2e/" + compositor->name() + "_output.png";
    if (image) image->writePng(saved);
    ADD_FAILURE() << "the window did not show where expected (the output is in " << saved << ")"
                  << (x().findWindow(kDemoTitle) ? "; it opened an X11 window instead" : "")
                  << "; stderr: " << demo->standardError() << "; " << compositor->name() << "'s log:\n"
                  << compositor->log();
    return std::nullopt;
  }

  /// Puts the pointer in the bottom-left corner of the output, out of the way of what the tests compare.
  /// weston follows the X pointer by its moves alone, except when it enters weston's window, so the pointer
  /// first leaves the window, and its position on the output is known from then on.
  void restPointer() {
    const PixelArea area = output();
    xdotool("mousemove " + std::to_string(area.x + area.width) + " " + std::to_string(area.y + area.height) +
            " mousemove --window " + std::to_string(compositor->window()) + " 0 " +
            std::to_string(area.height - 1));
  }

  /// Moves the pointer to `to` (output pixels) and waits until the compositor has drawn its cursor there:
  /// weston gives a surface the pointer when it repaints, so a click sent sooner would go nowhere.
  void movePointer(Point to) {
    const PixelArea window = output();
    // Where the arrow is drawn: from its tip, which is at the pointer, down and to the right.
    const int x = static_cast<int>(to.x);
    const int y = static_cast<int>(to.y);
    const PixelArea under{x, y, std::min(8, window.width - x), std::min(8, window.height - y)};
    const auto before = shot(under);
    pointAt(to);
    EXPECT_TRUE(waitUntil([&] { return shot(under) && (!before || shot(under)->pixels != before->pixels); },
                          std::chrono::seconds(10)))
        << "the cursor never showed at " << to.x << "," << to.y;
  }

  /// Clicks the counter's button at `centre` (output pixels) three times, once the program shows it
  /// hovered: only then does it have the pointer. Then the pointer rests again.
  void clickButtonThreeTimes(Point centre) {
    pointAt(centre);
    // Left of the icon, and of the arrow a compositor draws from the pointer down and to the right.
    const PixelArea beside{static_cast<int>(centre.x) - 20, static_cast<int>(centre.y), 1, 1};
    EXPECT_TRUE(waitUntil(
        [&] {
          const auto pixel = shot(beside);
          return pixel && pixel->at(beside.x, beside.y) != kDemoButtonColor;
        },
        std::chrono::seconds(10)))
        << "the button never showed the pointer over it";
    for (int i = 0; i < 3; ++i) xdotool("click 1");
    restPointer();
  }

  /// Waits until `area` of the output, but for its bottom `ignoredRows` (a resting cursor's), looks like the
  /// reference image tests/app/golden/<name>.png; on a mismatch, says what differs and leaves the capture
  /// and a diff image in the build directory.
  void expectMatches(const std::string& name, PixelArea area, int ignoredRows = 0) {
    std::string mismatch = "the output could not be read";
    const bool same = waitUntil(
        [&] {
          const std::optional<WindowImage> image = shot(area);
          if (!image) return false;
          std::vector<std::uint32_t> pixels = image->pixels;
          const Surface lent(reinterpret_cast<std::uint8_t*>(pixels.data()), image->area.width,
                             image->area.height, image->area.width * static_cast<int>(sizeof(std::uint32_t)));
          mismatch = matchesGolden(lent, BRISK_SOURCE_DIR "/tests/app/golden/" + name + ".png",
                                   BRISK_BINARY_DIR "/tests/e2e/" + compositor->name(), ignoredRows);
          return mismatch.empty();
        },
        kSettleTimeout);
    EXPECT_TRUE(same) << mismatch;
  }

  std::unique_ptr<Compositor> compositor;

 private:
  void pointAt(Point to) {
    xdotool("mousemove --window " + std::to_string(compositor->window()) + " " + std::to_string(int(to.x)) +
            " " + std::to_string(int(to.y)));
  }
};

}  // namespace brisk::testing
