// The shipped program as a screen reader meets it: a private desktop with the accessibility bus launcher
// and registry on a private session bus, and Debian's pyatspi as the independent client
// (screen_reader_client.py), which finds the window, reads the texts, presses the button and watches focus.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "testing/child_process.h"
#include "testing/demo_window.h"
#include "testing/desktop_test.h"
#include "testing/test_desktop.h"
#include "testing/x_connection.h"

namespace brisk {
namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::commandOutput;
using testing::EnvironmentChange;
using testing::waitUntil;

constexpr const char* kLauncher = "/usr/libexec/at-spi-bus-launcher";
constexpr const char* kClient = BRISK_SOURCE_DIR "/tests/e2e/screen_reader_client.py";

class ScreenReaderTest : public testing::DesktopTest<> {
 public:
  static void SetUpTestSuite() {
    // A home of its own, for the accessibility bus's socket and the program's preferences.
    home = ::testing::TempDir() + "screen-reader-XXXXXX";
    ASSERT_NE(mkdtemp(home.data()), nullptr);
    DesktopTest::SetUpTestSuite();
    std::vector<EnvironmentChange> launcherEnvironment = environment();
    // The status lives in the launcher's memory, not in a dconf database that other buses' tests share.
    launcherEnvironment.push_back({"GSETTINGS_BACKEND", "memory"});
    launcher = std::make_unique<ChildProcess>(kLauncher, launcherEnvironment);
    ASSERT_TRUE(waitUntil(
        [] {
          return shell(
                     "gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus "
                     "--method org.freedesktop.DBus.NameHasOwner org.a11y.Bus") == "(true,)\n";
        },
        20s))
        << "the accessibility bus launcher did not start: " << launcher->standardError();
    // What a screen reader does when it starts: switch accessibility on for the session.
    shell(
        "gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method "
        "org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled '<true>'");
  }
  static void TearDownTestSuite() {
    // Asked to end, the launcher takes the accessibility bus it started with it; killed, it would not.
    kill(launcher->pid(), SIGTERM);
    EXPECT_TRUE(launcher->waitForExit(10s).has_value());
    launcher.reset();
    DesktopTest::TearDownTestSuite();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
  }

 protected:
  void SetUp() override { demo = std::make_unique<ChildProcess>(BRISK_DEMO_PROGRAM, environment()); }

  static std::vector<EnvironmentChange> environment() {
    return {{"DISPLAY", display()},
            {"DBUS_SESSION_BUS_ADDRESS", busAddress()},
            {"AT_SPI_BUS_ADDRESS", std::nullopt},
            {"NO_AT_BRIDGE", std::nullopt},
            {"WAYLAND_DISPLAY", std::nullopt},
            {"SDL_VIDEODRIVER", std::nullopt},
            {"HOME", home},
            {"XDG_CONFIG_HOME", std::nullopt},
            {"XDG_RUNTIME_DIR", std::nullopt}};
  }

  /// Runs `command` in the private desktop's environment; returns what it printed, whatever its status.
  static std::string shell(const std::string& command) {
    return commandOutput("env DISPLAY=" + display() + " DBUS_SESSION_BUS_ADDRESS='" + busAddress() + "' " +
                         command + " 2>&1 || true");
  }

  /// Runs the pyatspi client with `arguments`; gives up after a minute.
  static std::string client(const std::string& arguments) {
    return shell("timeout 60 /usr/bin/python3 " + std::string(kClient) + " " + arguments);
  }

  /// Runs the client in the background with a file it creates once it listens, calls `act` then, and
  /// returns what the client printed.
  std::string clientWhile(const std::string& command, const std::function<void()>& act) {
    const std::string ready = home + "/client-ready";
    std::filesystem::remove(ready);
    auto output = std::async(std::launch::async, [&] { return client(command + " " + ready); });
    const bool listening = waitUntil([&] { return std::filesystem::exists(ready); }, 40s);
    if (listening) act();
    std::string printed = output.get();
    EXPECT_TRUE(listening) << printed;
    return printed;
  }

  unsigned long window() {
    std::optional<unsigned long> found;
    EXPECT_TRUE(waitUntil([&] { return (found = x().findWindow(testing::kDemoTitle)).has_value(); }, 30s));
    return found.value_or(0);
  }

  static inline std::string home;
  static inline std::unique_ptr<ChildProcess> launcher;
};

TEST_F(ScreenReaderTest, finds_the_frame_its_texts_and_a_clickable_increment_button) {
  const std::string tree = client("inspect");
  for (const char* line : {
           "application|Brisk Demo\n",
           "frame|Brisk Demo|",
           "  heading|Brisk Demo Home Page|enabled,sensitive,showing,visible||Brisk Demo Home Page\n",
           "  static|You have pushed the button this many times:|enabled,sensitive,showing,visible||"
           "You have pushed the button this many times:\n",
           "  static|0|enabled,sensitive,showing,visible||0\n",
           "  push button|Increment|enabled,focusable,focused,sensitive,showing,visible|click|\n",
       }) {
    EXPECT_NE(tree.find(line), std::string::npos) << "missing: " << line << "in:\n" << tree;
  }
}

TEST_F(ScreenReaderTest, three_click_actions_read_three) {
  EXPECT_EQ(client("press 3"), "count|3\n");
}

TEST_F(ScreenReaderTest, the_window_announces_its_focused_button_when_it_opens) {
  demo.reset();  // to open it again while the client listens
  const std::string printed = clientWhile("focus", [&] {
    demo = std::make_unique<ChildProcess>(BRISK_DEMO_PROGRAM, environment());
    // What a window manager does as the window opens: give it the keyboard.
    shell("xdotool windowfocus --sync " + std::to_string(window()));
  });
  EXPECT_NE(printed.find("event|focus:|push button|Increment\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("event|object:state-changed:focused|push button|Increment\n"), std::string::npos)
      << printed;
  EXPECT_NE(printed.find("focused|True\n"), std::string::npos) << printed;
}

// Screen readers and magnifiers point at what they describe: the button's extents on the screen must be
// where its pixels are, wherever the window is.
TEST_F(ScreenReaderTest, the_buttons_extents_on_the_screen_are_where_it_is_drawn) {
  const unsigned long id = window();
  const std::string before = client("extents");
  // Away from the screen's corner, where window coordinates passed off as the screen's would still hold.
  shell("xdotool windowmove --sync " + std::to_string(id) + " 150 90");
  std::string after;
  ASSERT_TRUE(waitUntil([&] { return (after = client("extents")) != before; }, 20s))
      << "the extents stayed " << before << " when the window moved";
  int left = 0, top = 0, width = 0, height = 0;
  ASSERT_EQ(std::sscanf(after.c_str(), "extents|%d,%d,%d,%d", &left, &top, &width, &height), 4) << after;
  const auto screen = x().captureScreen();
  ASSERT_TRUE(screen);
  // The container's colour just inside each edge's middle (its corners are rounded), and not just outside.
  const int middleX = left + width / 2;
  const int middleY = top + height / 2;
  struct Across {
    int insideX, insideY, outsideX, outsideY;
  };
  for (const Across& edge : {Across{left + 2, middleY, left - 3, middleY},
                             Across{left + width - 3, middleY, left + width + 2, middleY},
                             Across{middleX, top + 2, middleX, top - 3},
                             Across{middleX, top + height - 3, middleX, top + height + 2}}) {
    EXPECT_EQ(screen->at(edge.insideX, edge.insideY), testing::kDemoButtonColor)
        << edge.insideX << "," << edge.insideY;
    EXPECT_NE(screen->at(edge.outsideX, edge.outsideY), testing::kDemoButtonColor)
        << edge.outsideX << "," << edge.outsideY;
  }
}

TEST_F(ScreenReaderTest, the_application_leaves_the_desktop_when_its_window_closes) {
  const unsigned long id = window();
  const std::string printed = clientWhile("leave", [&] { testing::requestWindowClose(display(), id); });
  EXPECT_EQ(printed, "left\n");
  EXPECT_EQ(demo->waitForExit(20s), 0) << demo->standardError();
}

}  // namespace
}  // namespace brisk
