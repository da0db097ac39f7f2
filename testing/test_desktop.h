#pragma once

// A private desktop for window tests: an X server, a session bus, and ways to poke at them.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "testing/child_process.h"

namespace brisk::testing {

/// A private X server (Xvfb, no TCP, no reset when clients leave) on a display number it picks itself,
/// stopped again when this goes away. Throws std::runtime_error when it does not start.
class XvfbServer {
 public:
  /// `screen` is Xvfb's width×height×depth, such as "1024x768x24"; `arguments` go to Xvfb as well, such as
  /// {"-extension", "MIT-SHM"} for a server without shared memory, as a remote display is.
  explicit XvfbServer(const std::string& screen = "1024x768x24",
                      const std::vector<std::string>& arguments = {});

  /// The value for DISPLAY, such as ":93".
  const std::string& display() const { return _display; }

 private:
  ChildProcess _process;
  std::string _display;
};

/// A private D-Bus session bus with no activatable services, stopped again when this goes away. Throws
/// std::runtime_error when it does not start.
class SessionBus {
 public:
  SessionBus();
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;
  ~SessionBus();

  /// The value for DBUS_SESSION_BUS_ADDRESS.
  const std::string& address() const { return _address; }

 private:
  ChildProcess _process;
  std::string _address;
};

/// Removes the socket file of the bus at `address` ("unix:path=…"): a bus that is stopped leaves it behind.
void removeBusSocket(const std::string& address);

/// Asks window `windowId` on `display` to close, as a window manager's close button does.
void requestWindowClose(const std::string& display, unsigned long windowId);

/// Calls `done` every 20 ms until it returns true or `timeout` has passed; returns whether it did.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

/// Runs `command` through the shell and returns what it printed; throws std::runtime_error when it fails.
std::string commandOutput(const std::string& command);

}  // namespace brisk::testing
