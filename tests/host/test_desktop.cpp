/*
 * Starts and stops a private Xvfb process, and offers helpers that ask an X window to close and
 * collect a shell command's output. The constructor blocks until Xvfb has written its display
 * number into a pipe, so display() is usable as soon as the object exists. Failures are thrown as
 * std::runtime_error.
 */
#include "tests/host/xvfb_server.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <stdexcept>

extern char** environ;

namespace brisk::testing {

XvfbServer::XvfbServer() {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("could not make a pipe for Xvfb");
  const std::string displayFd = std::to_string(pipeEnds[1]);
  // -displayfd makes Xvfb choose a free display number and write it to us once it accepts clients.
  // -noreset keeps root window properties (the resource database) when the last client disconnects.
  const char* argv[] = {"Xvfb",      "-displayfd", displayFd.c_str(), "-screen", "0", "1024x768x24",
                        "-nolisten", "tcp",        "-noreset",        nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child inherits the write end under the number given in argv and has no use for the read
  // end.
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  const int spawned = posix_spawnp(&_pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With this copy closed, Xvfb holds the write end, so the read below sees the end of the pipe if
  // Xvfb dies instead of waiting forever.
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    throw std::runtime_error("could not start Xvfb; install the xvfb package");
  }
  std::string number;
  char c = 0;
  while (read(pipeEnds[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipeEnds[0]);
  if (number.empty()) {
    // The destructor does not run when a constructor throws, so the child is ended and reaped
    // here.
    kill(_pid, SIGTERM);
    waitpid(_pid, nullptr, 0);
    throw std::runtime_error("Xvfb exited before it named its display");
  }
  // Reading "93" and a newline gives ":93".
  _display = ":" + number;
}

XvfbServer::~XvfbServer() {
  kill(_pid, SIGTERM);
  waitpid(_pid, nullptr, 0);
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
  // With an empty event mask the event goes to the client that created the window, so no window
  // manager is needed. XCloseDisplay sends out what is still buffered.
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
  // Called only after the output was read to its end, so the command cannot block on a full pipe.
  // A non-zero exit status discards the output and throws.
  if (pclose(pipe) != 0) throw std::runtime_error("failed: " + command);
  return output;
}

}  // namespace brisk::testing
