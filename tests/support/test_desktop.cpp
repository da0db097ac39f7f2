#include "tests/support/test_desktop.h"

#include <X11/Xlib.h>

#include <array>
#include <cstdio>
#include <stdexcept>

namespace brisk::testing {

// -displayfd makes Xvfb choose a free display number and report it once it accepts clients. -noreset keeps
// root window properties (the resource database) when the last client disconnects.
XvfbServer::XvfbServer()
    : _process({"Xvfb", "-displayfd", "{fd}", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"}),
      _display(":" + _process.readyLine()) {}

// Without a bus, SDL's input method support would autolaunch one that outlives the test.
SessionBus::SessionBus()
    : _process({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address={fd}"}) {}

void requestWindowClose(const std::string& display, unsigned long windowId) {
  Display* connection = XOpenDisplay(display.c_str());
  if (connection == nullptr) throw std::runtime_error("could not connect to " + display);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = windowId;
  event.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(connection, windowId, False, NoEventMask, &event);
  XCloseDisplay(connection);
}

std::string commandOutput(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("could not run: " + command);
  std::string output;
  std::array<char, 4096> buffer;
  std::size_t count = 0;
  while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), count);
  if (pclose(pipe) != 0) throw std::runtime_error("failed: " + command);
  return output;
}

}  // namespace brisk::testing
