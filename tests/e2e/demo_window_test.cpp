// The shipped program, started as a user would: its window, its colours, its count after real clicks, its
// exit status and what it prints when the environment is missing something.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "paint/surface.h"
#include "tests/support/child_process.h"
#include "tests/support/counter_reference.h"
#include "tests/support/test_desktop.h"
#include "tests/support/x_connection.h"

namespace brisk {
namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::commandOutput;
using testing::CounterReference;
using testing::EnvironmentChange;
using testing::kDemoAppBarColor;
using testing::kDemoButtonColor;
using testing::kDemoPageColor;
using testing::kDemoTitle;
using testing::kDemoWindowSize;
using testing::PixelArea;
using testing::WindowImage;
using testing::XConnection;

constexpr auto kStartTimeout = 30s;
constexpr auto kSettleTimeout = 15s;

// Polls `done` every 20 ms until it holds or `timeout` passes; returns whether it held.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

std::string pointText(int x, int y) {
  return std::to_string(x) + " " + std::to_string(y);
}

class DemoEndToEndTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = std::make_unique<testing::XvfbServer>();
    bus = std::make_unique<testing::SessionBus>();
  }
  static void TearDownTestSuite() {
    bus.reset();
    server.reset();
  }

  // A killed program's window lingers until the server notices; the next test must not find it.
  void TearDown() override {
    demo.reset();
    EXPECT_TRUE(waitUntil([&] { return !x().findWindow(kDemoTitle); }, 10s))
        << "the window outlived its process";
  }

  /// The desktop the program runs on, with its preferences kept in a directory of the test's own and a
  /// locale every machine has.
  std::vector<EnvironmentChange> desktop() const {
    const std::string home = ::testing::TempDir() + "e2e-home";
    std::filesystem::create_directories(home);
    return {{"LC_ALL", "C.UTF-8"},
            {"DISPLAY", server->display()},
            {"DBUS_SESSION_BUS_ADDRESS", bus->address()},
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

  /// Runs xdotool on the private display; gives up after `timeout`.
  std::string xdotool(const std::string& arguments, std::chrono::seconds timeout = 10s) const {
    return commandOutput("DISPLAY=" + server->display() + " timeout " + std::to_string(timeout.count()) +
                         " xdotool " + arguments);
  }

  void click(unsigned long window, Point at) const {
    xdotool("mousemove --window " + std::to_string(window) + " " +
            pointText(static_cast<int>(at.x), static_cast<int>(at.y)) + " click 1");
  }

  void movePointer(unsigned long window, Point to) const {
    xdotool("mousemove --window " + std::to_string(window) + " " +
            pointText(static_cast<int>(to.x), static_cast<int>(to.y)));
  }

  /// Waits until the window's count area equals the reference's; on a mismatch, leaves both images as PNGs
  /// next to the test's temporary files and says where.
  void expectCountMatches(unsigned long window, const CounterReference& reference) {
    const PixelArea area = reference.countArea();
    std::optional<WindowImage> shot;
    const bool same = waitUntil(
        [&] {
          shot = x().capture(window, area);
          return shot && testing::differingPixels(*shot, reference.surface()) == 0;
        },
        kSettleTimeout);
    if (same) return;
    const std::string prefix = ::testing::TempDir() + "e2e-count-" + std::to_string(reference.pressCount());
    reference.surface().writePng(prefix + "-expected.png");
    if (shot) shot->writePng(prefix + "-actual.png");
    ADD_FAILURE() << "the window's count area (rows " << area.y << "–" << area.y + area.height
                  << ") does not show what the headless render of " << reference.pressCount()
                  << " presses shows; " << (shot ? testing::differingPixels(*shot, reference.surface()) : -1)
                  << " pixels differ; see " << prefix << "-{expected,actual}.png";
  }

  XConnection& x() {
    if (!_x) _x = std::make_unique<XConnection>(server->display());
    return *_x;
  }

  static inline std::unique_ptr<testing::XvfbServer> server;
  static inline std::unique_ptr<testing::SessionBus> bus;
  std::unique_ptr<ChildProcess> demo;

 private:
  std::unique_ptr<XConnection> _x;
};

TEST_F(DemoEndToEndTest, OpensAWindowTitledBriskDemoInTheSchemesColours) {
  const unsigned long window = launch(desktop());
  EXPECT_EQ(xdotool("getwindowname " + std::to_string(window)), std::string(kDemoTitle) + "\n");

  const auto shot = x().capture(window, {0, 0, 800, 600});
  ASSERT_TRUE(shot);
  for (int x = 0; x < 800; ++x) {
    ASSERT_EQ(shot->at(x, 0), kDemoAppBarColor) << "app bar, top row, x " << x;
    ASSERT_EQ(shot->at(x, 63), kDemoAppBarColor) << "app bar, bottom row, x " << x;
  }
  for (int y = 0; y < 64; ++y)
    ASSERT_EQ(shot->at(799, y), kDemoAppBarColor) << "app bar, right edge, y " << y;
  for (const auto& [x, y] : {std::pair{0, 64}, {2, 300}, {400, 100}, {400, 595}, {2, 597}, {650, 300}}) {
    EXPECT_EQ(shot->at(x, y), kDemoPageColor) << "page at " << x << "," << y;
  }
  // Inside the button's box (728, 528)–(784, 584), between its rounded corners and its centred icon.
  for (const auto& [x, y] : {std::pair{734, 556}, {778, 556}, {756, 534}, {756, 578}}) {
    EXPECT_EQ(shot->at(x, y), kDemoButtonColor) << "button at " << x << "," << y;
  }
}

TEST_F(DemoEndToEndTest, ThreeClicksOnTheButtonShowThreeAsTheHeadlessRenderDoes) {
  const unsigned long window = launch(desktop());
  CounterReference reference(kDemoWindowSize);
  expectCountMatches(window, reference);

  for (int i = 0; i < 3; ++i) click(window, CounterReference::buttonCentre(kDemoWindowSize));
  movePointer(window, CounterReference::restingPoint(kDemoWindowSize));
  reference.press(3);
  expectCountMatches(window, reference);
}

TEST_F(DemoEndToEndTest, ClosingTheWindowEndsTheProcessWithStatusZero) {
  const unsigned long window = launch(desktop());
  testing::requestWindowClose(server->display(), window);
  EXPECT_EQ(demo->waitForExit(20s), 0) << "stderr: " << demo->standardError();
}

TEST_F(DemoEndToEndTest, WithoutAHomeItNamesThePreferencesPluginOnceAndStillCounts) {
  std::vector<EnvironmentChange> environment = desktop();
  environment.push_back({"HOME", std::nullopt});
  const unsigned long window = launch(environment);
  CounterReference reference(kDemoWindowSize);
  expectCountMatches(window, reference);

  // Only once the process has ended is it certain that nothing else reached stdout.
  testing::requestWindowClose(server->display(), window);
  ASSERT_TRUE(demo->waitForExit(20s));
  EXPECT_EQ(demo->standardOutput(),
            "`preferences` threw an error: no place for preferences: neither XDG_CONFIG_HOME nor HOME is an "
            "absolute path. The app may not function as expected until you remove this plugin from "
            "brisk.json\n");
}

TEST_F(DemoEndToEndTest, UnderAGermanLocaleItCountsWithoutSeparatorsAndSpeaksEnglish) {
  std::vector<EnvironmentChange> environment = desktop();
  environment.push_back({"LC_ALL", "de_DE.UTF-8"});
  const unsigned long window = launch(environment);
  EXPECT_EQ(xdotool("getwindowname " + std::to_string(window)), std::string(kDemoTitle) + "\n");
  CounterReference reference(kDemoWindowSize);
  for (int i = 0; i < 3; ++i) click(window, CounterReference::buttonCentre(kDemoWindowSize));
  movePointer(window, CounterReference::restingPoint(kDemoWindowSize));
  reference.press(3);
  expectCountMatches(window, reference);

  testing::requestWindowClose(server->display(), window);
  ASSERT_EQ(demo->waitForExit(20s), 0);
  EXPECT_EQ(demo->standardError(), "") << "scripts/setup generates de_DE.UTF-8";
}

TEST_F(DemoEndToEndTest, ALocaleThatIsNotInstalledIsNamedInOneLineAndTheWindowStillCounts) {
  std::vector<EnvironmentChange> environment = desktop();
  environment.push_back({"LC_ALL", "zz_ZZ.UTF-8"});
  const unsigned long window = launch(environment);
  CounterReference reference(kDemoWindowSize);
  click(window, CounterReference::buttonCentre(kDemoWindowSize));
  movePointer(window, CounterReference::restingPoint(kDemoWindowSize));
  reference.press(1);
  expectCountMatches(window, reference);

  testing::requestWindowClose(server->display(), window);
  ASSERT_EQ(demo->waitForExit(20s), 0);
  EXPECT_EQ(demo->standardError(),
            "brisk: LC_ALL=zz_ZZ.UTF-8 names a locale that is not installed; using the C locale\n");
}

TEST_F(DemoEndToEndTest, WithoutADisplayItSaysSoInOneLineAndExitsWithOne) {
  std::vector<EnvironmentChange> environment = desktop();
  environment.push_back({"DISPLAY", std::nullopt});
  demo = std::make_unique<ChildProcess>(BRISK_DEMO_PROGRAM, environment);

  ASSERT_EQ(demo->waitForExit(20s), 1);
  const std::string& error = demo->standardError();
  EXPECT_TRUE(error.starts_with("no display available")) << error;
  EXPECT_EQ(error.find('\n'), error.size() - 1) << "one line: " << error;
  EXPECT_EQ(demo->standardOutput(), "");
}

}  // namespace
}  // namespace brisk
