// The desktop's settings portal, followed on the bus thread: what it says at start and every change after,
// silence without a portal, and an end that gives up on nothing.

#include "host/linux/settings_portal.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/linux/bus_thread.h"
#include "testing/test_desktop.h"
#include "tests/host/fake_settings_portal.h"

namespace brisk {
namespace {

using namespace std::chrono_literals;

/// What the portal told, as the bus thread hands it over.
class Told {
 public:
  void operator()(const PortalSettings& settings) {
    const std::lock_guard lock(_mutex);
    _settings.push_back(settings);
  }
  std::vector<PortalSettings> all() {
    const std::lock_guard lock(_mutex);
    return _settings;
  }
  /// Waits until the last thing told is `expected`.
  bool reaches(const PortalSettings& expected) {
    return testing::waitUntil(
        [&] {
          const std::vector<PortalSettings> settings = all();
          return !settings.empty() && settings.back() == expected;
        },
        20s);
  }

 private:
  std::mutex _mutex;
  std::vector<PortalSettings> _settings;
};

class SettingsPortalTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1); }
  void TearDown() override { unsetenv("DBUS_SESSION_BUS_ADDRESS"); }

  testing::SessionBus bus;
  Told told;
};

TEST_F(SettingsPortalTest, tells_the_scheme_and_animations_at_start_and_follows_every_change) {
  testing::FakeSettingsPortal fake(bus.address(), /*dark*/ 1, /*animations*/ false);
  BusThread thread;
  {
    SettingsPortal portal(thread, [this](const PortalSettings& settings) { told(settings); });
    EXPECT_TRUE(told.reaches({.brightness = Brightness::dark, .animations = false}));
    fake.setAnimations(true);
    EXPECT_TRUE(told.reaches({.brightness = Brightness::dark, .animations = true}));
    fake.announceOtherSetting();
    fake.setColorScheme(/*light*/ 2);
    EXPECT_TRUE(told.reaches({.brightness = Brightness::light, .animations = true}));
  }
  // Each answer and each change once: the two answers at start, then the two changes, and nothing for the
  // setting it does not follow.
  EXPECT_EQ(told.all().size(), 4U);
  EXPECT_TRUE(thread.stop()) << "nothing was given up on";
}

TEST_F(SettingsPortalTest, says_nothing_without_a_portal_and_ends_at_once) {
  BusThread thread;
  {
    // The portal's name has no owner: the questions fail, and nothing is told.
    SettingsPortal portal(thread, [this](const PortalSettings& settings) { told(settings); });
  }
  EXPECT_TRUE(thread.stop()) << "what it had under way was cancelled and reported back";
  EXPECT_TRUE(told.all().empty());
}

}  // namespace
}  // namespace brisk
