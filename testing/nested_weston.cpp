/*
 * Runs weston as a child process inside a private runtime directory and waits until it is usable.
 * The directory comes first, because both the log and the client socket live in it. The
 * constructor then polls three signs of readiness: a window id in the log, a window that can be
 * captured and a socket that accepts a connection. Clients get the same directory and socket name
 * through clientEnvironment() or becomeClient(). The destructor ends the process before it removes
 * the directory.
 */
#include "testing/nested_weston.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "testing/x_connection.h"

namespace brisk::testing {
namespace {

using namespace std::chrono_literals;

// The timeout message in the constructor spells out 30 s, so the two have to change together.
constexpr auto kStartTimeout = 30s;
constexpr char kLogName[] = "weston.log";
// weston names all its windows alike, so its log tells which one is this instance's.
constexpr std::string_view kWindowLogPrefix = "window id ";

std::filesystem::path privateDirectory() {
  // mkdtemp replaces the six X characters in place, so this must be a writable string; afterwards
  // it holds the real path.
  std::string pattern = (std::filesystem::temp_directory_path() / "brisk-weston-XXXXXX").string();
  // mkdtemp makes it 0700, as a runtime directory must be.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("could not make a runtime directory");
  return pattern;
}

// Connects instead of looking for the file, since a socket file can exist before anything listens
// on it. The connection is closed again at once.
bool acceptsConnections(const std::filesystem::path& socket) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address starts zeroed and the copy stops one byte short of the array, which keeps the path
  // terminated.
  std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
  const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

// A file that does not exist yet gives an empty string, so the constructor can poll before weston
// has created its log.
std::string logOf(const std::filesystem::path& file) {
  std::ifstream log(file);
  std::stringstream text;
  text << log.rdbuf();
  return text.str();
}

// Reads the decimal digits right after the first prefix: "window id 4194305" gives 4194305. A
// prefix with no number behind it yet counts as no window, and the caller tries again.
std::optional<unsigned long> windowInLog(const std::string& log) {
  const auto at = log.find(kWindowLogPrefix);
  if (at == std::string::npos) return std::nullopt;
  const char* begin = log.data() + at + kWindowLogPrefix.size();
  unsigned long window = 0;
  const auto [end, error] = std::from_chars(begin, log.data() + log.size(), window);
  if (error != std::errc() || end == begin) return std::nullopt;
  return window;
}

}  // namespace

NestedWeston::NestedWeston(const std::string& xDisplay, Options options)
    : _runtimeDirectory(privateDirectory()) {
  const std::filesystem::path log = _runtimeDirectory / kLogName;
  std::vector<std::string> argv{"weston",
                                "--backend=x11-backend.so",
                                "--use-pixman",
                                "--no-config",
                                "--idle-time=0",
                                "--socket=" + _socketName,
                                "--width=" + std::to_string(options.width),
                                "--height=" + std::to_string(options.height),
                                "--scale=" + std::to_string(options.scale),
                                "--log=" + log.string()};
  if (options.shell == Shell::kiosk) argv.push_back("--shell=kiosk-shell.so");
  _process = std::make_unique<ChildProcess>(
      argv, std::vector<EnvironmentChange>{{"DISPLAY", xDisplay},
                                           {"XDG_RUNTIME_DIR", _runtimeDirectory.string()},
                                           {"WAYLAND_DISPLAY", std::nullopt},
                                           {"WAYLAND_SOCKET", std::nullopt}});

  // Used only for the capture check below; this connection closes when the constructor is left.
  XConnection x(xDisplay);
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  while (true) {
    // Checked first in each round, so an early exit is reported promptly, with weston's own
    // output, and not only when the time is up.
    if (!_process->isRunning()) {
      throw std::runtime_error("weston exited while starting: " + _process->standardError() + logOf(log));
    }
    // The order matters: the id from the log is needed for the capture, and a window that cannot
    // be read yet gives no image. The socket is tried last.
    if (const auto window = windowInLog(logOf(log));
        window && x.captureWindow(*window) && acceptsConnections(_runtimeDirectory / _socketName)) {
      _window = *window;
      return;
    }
    // The deadline is looked at after an attempt, so readiness is tested at least once.
    if (std::chrono::steady_clock::now() > deadline) {
      throw std::runtime_error("weston did not come up within 30 s: " + logOf(log));
    }
    std::this_thread::sleep_for(20ms);
  }
}

NestedWeston::~NestedWeston() {
  // weston has to be gone before its directory is removed. The error code overload reports a
  // failed removal without throwing out of the destructor.
  stop();
  std::error_code ignored;
  std::filesystem::remove_all(_runtimeDirectory, ignored);
}

std::vector<EnvironmentChange> NestedWeston::clientEnvironment() const {
  return {{"XDG_RUNTIME_DIR", _runtimeDirectory.string()}, {"WAYLAND_DISPLAY", _socketName}};
}

void NestedWeston::becomeClient() const {
  // Replaces values that are already set, for the whole process, and they stay after this object
  // is gone. Reading through `value` relies on both entries of clientEnvironment() having one.
  for (const auto& [name, value] : clientEnvironment()) setenv(name.c_str(), value->c_str(), 1);
}

std::string NestedWeston::log() const {
  return logOf(_runtimeDirectory / kLogName);
}

void NestedWeston::stop() {
  // Makes a second call harmless: the destructor calls stop() again after a test has done so, and
  // no signal may go to a process that has ended.
  if (!_process->isRunning()) return;
  kill(_process->pid(), SIGTERM);
  // ChildProcess kills it for good when it has not gone by then.
  _process->waitForExit(10s);
}

}  // namespace brisk::testing
