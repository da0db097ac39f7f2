#include "testing/test_desktop.h"

#include <X11/Xlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace brisk::testing {

namespace {

/// The line a server prints once it takes clients. The bound is only a safety net: a server that has not
/// failed prints it long before, however busy the machine is.
std::string readyLine(ChildProcess& server, const std::string& name) {
  std::optional<std::string> line = server.readLine(std::chrono::minutes(2));
  if (!line || line->empty()) throw std::runtime_error(name + " exited or hung before it was ready");
  return *line;
}

}  // namespace

// -displayfd makes Xvfb choose a free display number and report it once it accepts clients. -noreset keeps
// root window properties (the resource database) when the last client disconnects. Its log goes to the
// test's own, where it shows when a test fails.
XvfbServer::XvfbServer(const std::string& screen, const std::vector<std::string>& arguments)
    : _process(
          [&] {
            std::vector<std::string> command{"Xvfb", "-displayfd", "1",   "-screen", "0",
                                             screen, "-nolisten",  "tcp", "-noreset"};
            command.insert(command.end(), arguments.begin(), arguments.end());
            return command;
          }(),
          {}, {.error = Stream::inherited}),
      _display(":" + readyLine(_process, "Xvfb")) {}

// Without a bus, SDL's input method support would autolaunch one that outlives the test.
SessionBus::SessionBus()
    : _process({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"}, {},
               {.error = Stream::inherited}),
      _address(readyLine(_process, "dbus-daemon")) {}

SessionBus::~SessionBus() {
  removeBusSocket(_address);
}

void removeBusSocket(const std::string& address) {
  const std::string prefix = "unix:path=";
  if (address.rfind(prefix, 0) != 0) return;  // an abstract socket leaves no file
  const std::string path = address.substr(prefix.size(), address.find(',') - prefix.size());
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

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

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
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
