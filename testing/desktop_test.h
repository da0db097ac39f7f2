#pragma once

// The fixture of tests that run the shipped program on a private desktop.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "testing/child_process.h"
#include "testing/demo_window.h"
#include "testing/test_desktop.h"
#include "testing/x_connection.h"

namespace brisk::testing {

/// Tests that run the shipped program on a private desktop: one X server and one session bus for the whole
/// suite, started before its first test and stopped after its last. A test keeps the program it runs in
/// `demo`; after the test the program is stopped, and its window must be gone. `Base` is ::testing::Test,
/// or ::testing::TestWithParam for a table of cases.
template <typename Base = ::testing::Test>
class DesktopTest : public Base {
 public:
  static void SetUpTestSuite() { desktop = std::make_unique<Desktop>(); }
  static void TearDownTestSuite() { desktop.reset(); }

 protected:
  void TearDown() override {
    demo.reset();
    // A killed program's window lingers until the server notices; the next test must not find it.
    EXPECT_TRUE(waitUntil([&] { return !x().findWindow(kDemoTitle); }, std::chrono::seconds(20)))
        << "the window outlived its process";
  }

  /// The value for DISPLAY.
  static const std::string& display() { return desktop->server.display(); }
  /// The value for DBUS_SESSION_BUS_ADDRESS.
  static const std::string& busAddress() { return desktop->bus.address(); }

  /// A connection to the desktop's X server, opened on first use.
  XConnection& x() {
    if (!_x) _x = std::make_unique<XConnection>(display());
    return *_x;
  }

  /// Runs xdotool on the desktop; gives up after `timeout`.
  static std::string xdotool(const std::string& arguments,
                             std::chrono::seconds timeout = std::chrono::seconds(10)) {
    return commandOutput("DISPLAY=" + display() + " timeout " + std::to_string(timeout.count()) +
                         " xdotool " + arguments);
  }

  std::unique_ptr<ChildProcess> demo;

 private:
  struct Desktop {
    XvfbServer server;
    SessionBus bus;
  };
  static inline std::unique_ptr<Desktop> desktop;
  std::unique_ptr<XConnection> _x;
};

}  // namespace brisk::testing
