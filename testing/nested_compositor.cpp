/*
 * Starts a compositor as a child process inside an X server and holds it until it can serve
 * clients. start() launches it with a private runtime directory, then polls until its X window has
 * the expected size and its socket accepts a connection; only then are the window and socket name
 * stored, so clientEnvironment() and becomeClient() are of use only after start() has returned.
 * The log lives in the same directory and goes away with it.
 */
#include "testing/nested_compositor.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "testing/temporary_directory.h"
#include "testing/x_connection.h"

namespace brisk::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto kStartTimeout = 30s;

std::filesystem::path privateDirectory(const std::string& name) {
  std::string pattern = (std::filesystem::temp_directory_path() / ("brisk-" + name + "-XXXXXX")).string();
  // mkdtemp makes it 0700, as a runtime directory must be.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("could not make a runtime directory");
  return pattern;
}

// Makes a real connection and drops it at once: a socket file can exist before anything listens on
// it, so its presence alone does not prove that clients are taken.
bool acceptsConnections(const std::filesystem::path& socket) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
  const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

/// The socket a compositor named for itself in its private runtime directory, once there is one.
std::optional<std::string> pickedSocket(const std::filesystem::path& directory) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    const std::string name = entry.path().filename().string();
    // The type check matters because the Wayland library puts a lock file beside its socket:
    // wayland-0.lock has the prefix too, but is a regular file.
    if (name.starts_with("wayland-") && entry.is_socket(error)) return name;
  }
  return std::nullopt;
}

std::optional<unsigned long> newWindow(const std::vector<unsigned long>& windows,
                                       const std::vector<unsigned long>& before) {
  for (const unsigned long window : windows) {
    if (std::find(before.begin(), before.end(), window) == before.end()) return window;
  }
  return std::nullopt;
}

// The size alone is not enough: the window's pixels must also be capturable before it counts as
// shown.
bool shownAtSize(XConnection& x, unsigned long window, int width, int height) {
  const auto area = x.windowArea(window);
  return area && area->width == width && area->height == height && x.captureWindow(window);
}

}  // namespace

// _name is declared before _runtimeDirectory and so is initialized first, which lets the
// directory's name be built from it after the move.
NestedCompositor::NestedCompositor(std::string name)
    : _name(std::move(name)), _runtimeDirectory(privateDirectory(_name)) {}

// Runs also when start() throws in a derived constructor, since this base is complete by then. The
// process is stopped before its directory is removed, and the error code keeps a failed removal
// from throwing here.
NestedCompositor::~NestedCompositor() {
  stop();
  std::error_code ignored;
  std::filesystem::remove_all(_runtimeDirectory, ignored);
}

void NestedCompositor::start(const std::string& xDisplay, const Launch& launch) {
  std::vector<EnvironmentChange> environment{{"DISPLAY", xDisplay},
                                             {"XDG_RUNTIME_DIR", _runtimeDirectory.string()},
                                             {"WAYLAND_DISPLAY", std::nullopt},
                                             {"WAYLAND_SOCKET", std::nullopt}};
  environment.insert(environment.end(), launch.environment.begin(), launch.environment.end());
  XConnection x(xDisplay);
  // Must be read before the launch: a window already in this list is never taken for the
  // compositor's.
  const std::vector<unsigned long> before = x.topLevelWindows();
  const auto findWindow = launch.findWindow ? launch.findWindow : [&](XConnection& connection) {
    return newWindow(connection.topLevelWindows(), before);
  };
  _process = std::make_unique<ChildProcess>(
      launch.argv, environment,
      ChildOptions{.output = Stream::file, .error = Stream::file, .file = logFile()});

  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  while (true) {
    // Checked first in each round, so that an early exit is reported at once with its log instead
    // of after the whole timeout.
    if (!_process->isRunning()) throw std::runtime_error(_name + " exited while starting: " + log());
    const std::optional<std::string> socket =
        launch.socketName ? launch.socketName : pickedSocket(_runtimeDirectory);
    if (const auto window = findWindow(x); window && shownAtSize(x, *window, launch.width, launch.height) &&
                                           socket && acceptsConnections(_runtimeDirectory / *socket)) {
      _window = *window;
      _socketName = *socket;
      return;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      throw std::runtime_error(_name + " did not come up within 30 s: " + log());
    }
    std::this_thread::sleep_for(20ms);
  }
}

std::filesystem::path NestedCompositor::logFile() const {
  return _runtimeDirectory / (_name + ".log");
}

std::vector<EnvironmentChange> NestedCompositor::clientEnvironment() const {
  return {{"XDG_RUNTIME_DIR", _runtimeDirectory.string()}, {"WAYLAND_DISPLAY", _socketName}};
}

void NestedCompositor::becomeClient() const {
  // Dereferencing is valid because clientEnvironment() gives both names a value; an entry that
  // unsets a name would need unsetenv() here.
  for (const auto& [name, value] : clientEnvironment()) setenv(name.c_str(), value->c_str(), 1);
}

std::string NestedCompositor::log() const {
  return readFile(logFile());
}

void NestedCompositor::stop() {
  // Does nothing before start() or after the process has exited, so the destructor can follow an
  // explicit stop().
  if (!_process || !_process->isRunning()) return;
  kill(_process->pid(), SIGTERM);
  // ChildProcess kills it for good when it has not gone by then.
  _process->waitForExit(10s);
}

}  // namespace brisk::testing
