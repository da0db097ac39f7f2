#pragma once

#include <sys/types.h>

#include <string>

namespace brisk::testing {

/// A private X server (Xvfb, 1024×768×24, no TCP, no reset when clients leave) on a display number it picks itself, stopped again when
/// this goes away. Throws std::runtime_error when it does not start.
class XvfbServer {
 public:
  XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;
  ~XvfbServer();

  /// The value for DISPLAY, such as ":93".
  const std::string& display() const { return _display; }

 private:
  pid_t _pid = -1;
  std::string _display;
};

/// Asks window `windowId` on `display` to close, as a window manager's close button does.
void requestWindowClose(const std::string& display, unsigned long windowId);

/// Runs `command` through the shell and returns what it printed; throws std::runtime_error when it fails.
std::string commandOutput(const std::string& command);

}  // namespace brisk::testing
