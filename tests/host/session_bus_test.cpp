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

#include "host/linux/bus_thread.h"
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

TEST(SessionBus, a_bus_that_answers_is_kept_with_the_connection_that_found_it) {
  const testing::SessionBus bus;
  EXPECT_TRUE(connectWithin(bus.address(), 60s));
  ScopedEnvironment environment;
  environment.set("DBUS_SESSION_BUS_ADDRESS", bus.address());
  const GObjectPtr<GDBusConnection> connection = settleSessionBus(60s);
  ASSERT_TRUE(connection);
  EXPECT_FALSE(g_dbus_connection_is_closed(connection.get()));
  EXPECT_EQ(sessionBusAddress(), bus.address());
}

TEST(SessionBus, a_bus_that_never_answers_is_given_up_at_the_bound) {
  const SilentSocket silent;
  // The bound is all that ends the wait: without it this would never return.
  EXPECT_FALSE(connectWithin(silent.address(), 200ms));
  ScopedEnvironment environment;
  environment.set("DBUS_SESSION_BUS_ADDRESS", silent.address());
  EXPECT_FALSE(settleSessionBus(200ms));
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
    EXPECT_FALSE(settleSessionBus(60s)) << address.value_or("unset");
    EXPECT_STREQ(getenv("DBUS_SESSION_BUS_ADDRESS"), kNoSessionBusAddress) << address.value_or("unset");
    EXPECT_EQ(sessionBusAddress(), std::nullopt) << address.value_or("unset");
  }
}

TEST(SessionBus, the_bus_thread_shares_one_connection_whether_handed_one_or_opening_it_at_the_first_ask) {
  const testing::SessionBus bus;
  ScopedEnvironment environment;
  environment.set("DBUS_SESSION_BUS_ADDRESS", bus.address());
  for (const bool handedOne : {true, false}) {
    GObjectPtr<GDBusConnection> handed = handedOne ? connectWithin(bus.address(), 60s) : nullptr;
    GDBusConnection* const expected = handed.get();
    BusThread thread(std::move(handed));
    const GObjectPtr<GCancellable> cancellable(g_cancellable_new());
    std::vector<GDBusConnection*> given;  // on the thread only
    const auto ask = [&] {
      thread.sessionBus(cancellable.get(), [&](GObjectPtr<GDBusConnection> connection, const GError*) {
        given.push_back(connection.get());
      });
    };
    // Two ask while it is being opened, a third once it is open.
    thread.invokeAndWait([&] {
      ask();
      ask();
    });
    const auto count = [&] {
      std::size_t n = 0;
      thread.invokeAndWait([&] { n = given.size(); });
      return n;
    };
    ASSERT_TRUE(testing::waitUntil([&] { return count() == 2; }, 20s)) << handedOne;
    thread.invokeAndWait(ask);
    ASSERT_EQ(count(), 3U);
    EXPECT_NE(given[0], nullptr);
    EXPECT_EQ(given[1], given[0]);
    EXPECT_EQ(given[2], given[0]);
    if (handedOne) {
      EXPECT_EQ(given[0], expected);
    }
    EXPECT_TRUE(thread.stop());
  }
}

}  // namespace
}  // namespace brisk
