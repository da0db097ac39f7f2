// Start-up's look at the session bus: a bus that answers is kept, one that never answers is given up
// within the bound, and with either no bus or a silent one the environment ends up naming an address where
// every library fails at once instead of waiting or autolaunching.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/linux/session_bus_address.h"
#include "testing/test_desktop.h"

namespace brisk {
namespace {

using namespace std::chrono_literals;

/// A socket that queues connections and never says a word.
class SilentSocket {
 public:
  SilentSocket() {
    _fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, _path.c_str(), sizeof address.sun_path - 1);
    std::filesystem::remove(_path);
    EXPECT_EQ(bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(listen(_fd, 16), 0);
  }
  ~SilentSocket() {
    close(_fd);
    std::filesystem::remove(_path);
  }
  std::string address() const { return "unix:path=" + _path; }

 private:
  std::string _path = ::testing::TempDir() + "silent-bus-" + std::to_string(getpid());
  int _fd = -1;
};

/// Sets or unsets environment variables for one test and puts them back after it.
class ScopedEnvironment {
 public:
  void set(const char* name, const std::optional<std::string>& value) {
    const char* old = getenv(name);
    _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
      if (it->second) {
        setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        unsetenv(it->first.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

TEST(SessionBus, a_bus_that_answers_is_kept) {
  const testing::SessionBus bus;
  EXPECT_TRUE(sessionBusAnswers(bus.address(), 60s));
  ScopedEnvironment environment;
  environment.set("DBUS_SESSION_BUS_ADDRESS", bus.address());
  settleSessionBus(60s);
  EXPECT_EQ(sessionBusAddress(), bus.address());
}

TEST(SessionBus, a_bus_that_never_answers_is_given_up_at_the_bound) {
  const SilentSocket silent;
  // The bound is all that ends the wait: without it this would never return.
  EXPECT_FALSE(sessionBusAnswers(silent.address(), 200ms));
  ScopedEnvironment environment;
  environment.set("DBUS_SESSION_BUS_ADDRESS", silent.address());
  settleSessionBus(200ms);
  EXPECT_STREQ(getenv("DBUS_SESSION_BUS_ADDRESS"), kNoSessionBusAddress);
  EXPECT_EQ(sessionBusAddress(), std::nullopt);
}

TEST(SessionBus, with_no_bus_or_one_to_autolaunch_nothing_is_left_to_try_it) {
  const std::string emptyRuntimeDir = ::testing::TempDir() + "no-bus-runtime";
  std::filesystem::create_directories(emptyRuntimeDir);
  for (const std::optional<std::string>& address :
       {std::optional<std::string>(), std::optional<std::string>("autolaunch:"),
        std::optional<std::string>("unix:path=/nonexistent/bus")}) {
    ScopedEnvironment environment;
    environment.set("DBUS_SESSION_BUS_ADDRESS", address);
    environment.set("XDG_RUNTIME_DIR", emptyRuntimeDir);
    settleSessionBus(60s);
    EXPECT_STREQ(getenv("DBUS_SESSION_BUS_ADDRESS"), kNoSessionBusAddress) << address.value_or("unset");
    EXPECT_EQ(sessionBusAddress(), std::nullopt) << address.value_or("unset");
  }
}

}  // namespace
}  // namespace brisk
