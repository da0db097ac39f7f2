// The shipped program started in hostile environments, each as a real process under a private Xvfb: a
// DISPLAY with no server behind it, closed or broken standard streams, no session bus or one that never
// answers, absurd Xft.dpi values, a window wider than a canvas can be, and no fonts at all. Each case
// either opens its window and ends with status 0 when asked to close, or says what is wrong in one line
// and ends with status 1; and nothing it started may outlive it.

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/counter_app.h"
#include "tests/support/demo_window.h"
#include "tests/support/test_desktop.h"
#include "tests/support/x_connection.h"

extern char** environ;

namespace brisk {
namespace {

using namespace std::chrono_literals;
using testing::commandOutput;
using testing::kDemoAppBarColor;
using testing::kDemoButtonColor;
using testing::kDemoPageColor;
using testing::kDemoTitle;
using testing::kDemoWindowSize;
using testing::XConnection;

// Generous bounds that only a hung run reaches.
constexpr auto kBound = 60s;
// Every program a case starts carries this variable, so that whatever it left running can be found.
constexpr char kTagVariable[] = "BRISK_STARTUP_TEST_TAG";

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = kBound) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

/// Where a standard stream of the program goes.
enum class Stream {
  captured,    // a pipe this test reads
  closed,      // no descriptor at all
  brokenPipe,  // a pipe whose reading end is already closed
  full,        // /dev/full: every write fails with ENOSPC
};

const char* streamName(Stream stream) {
  switch (stream) {
    case Stream::captured:
      return "captured";
    case Stream::closed:
      return "closed";
    case Stream::brokenPipe:
      return "broken pipe";
    case Stream::full:
      return "/dev/full";
  }
  return "?";
}

/// brisk-demo with chosen standard streams and environment, in a process group of its own. Killed with
/// its group and reaped if it is still running when this goes away.
class Demo {
 public:
  Demo(const std::vector<std::pair<std::string, std::optional<std::string>>>& changes, Stream in, Stream out,
       Stream err) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) entries.emplace_back(*entry);
    // Not a structured binding: clang 14 cannot capture one in the lambda.
    for (const auto& change : changes) {
      const std::string prefix = change.first + "=";
      std::erase_if(entries, [&prefix](const std::string& entry) { return entry.starts_with(prefix); });
      if (change.second) entries.push_back(prefix + *change.second);
    }
    std::vector<char*> envp;
    for (std::string& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::vector<int> parentCloses;
    const auto route = [&](int target, Stream stream) {
      switch (stream) {
        case Stream::closed:
          posix_spawn_file_actions_addclose(&actions, target);
          break;
        case Stream::full:
          posix_spawn_file_actions_addopen(&actions, target, "/dev/full", O_WRONLY, 0);
          break;
        case Stream::captured:
        case Stream::brokenPipe: {
          int ends[2];
          if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
          posix_spawn_file_actions_adddup2(&actions, ends[1], target);
          parentCloses.push_back(ends[1]);
          if (stream == Stream::brokenPipe) {
            close(ends[0]);  // the reader is gone before the program writes anything
          } else {
            fcntl(ends[0], F_SETFL, O_NONBLOCK);
            (target == STDERR_FILENO ? _stderrFd : _stdoutFd) = ends[0];
          }
          break;
        }
      }
    };
    route(STDIN_FILENO, in);
    route(STDOUT_FILENO, out);
    route(STDERR_FILENO, err);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    char program[] = BRISK_DEMO_PROGRAM;
    char* argv[] = {program, nullptr};
    const int spawned = posix_spawn(&_pid, program, &actions, &attributes, argv, envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    for (int fd : parentCloses) close(fd);
    if (spawned != 0)
      throw std::runtime_error(std::string("could not start brisk-demo: ") + strerror(spawned));
  }
  Demo(const Demo&) = delete;
  Demo& operator=(const Demo&) = delete;

  ~Demo() {
    if (running()) {
      kill(-_pid, SIGKILL);
      waitpid(_pid, nullptr, 0);
    }
    if (_stdoutFd >= 0) close(_stdoutFd);
    if (_stderrFd >= 0) close(_stderrFd);
  }

  bool running() {
    if (_status) return false;
    int status = 0;
    if (waitpid(_pid, &status, WNOHANG) != _pid) return true;
    _status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
  }

  /// The exit status, once the program ends within `timeout`.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout = kBound) {
    waitUntil([this] { return !running(); }, timeout);
    return _status;
  }

  const std::string& standardError() {
    drain(_stderrFd, _stderr);
    return _stderr;
  }

 private:
  static void drain(int fd, std::string& text) {
    if (fd < 0) return;
    std::array<char, 4096> buffer;
    ssize_t count = 0;
    while ((count = read(fd, buffer.data(), buffer.size())) > 0) text.append(buffer.data(), count);
  }

  pid_t _pid = -1;
  std::optional<int> _status;
  int _stdoutFd = -1;
  int _stderrFd = -1;
  std::string _stderr;
};

/// The processes, other than this one, whose environment carries `tag`.
std::vector<pid_t> processesTagged(const std::string& tag) {
  const std::string needle = std::string(kTagVariable) + "=" + tag;
  std::vector<pid_t> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream file(entry.path() / "environ", std::ios::binary);
    std::string variable;
    while (std::getline(file, variable, '\0')) {
      if (variable == needle) {
        found.push_back(std::stoi(name));
        break;
      }
    }
  }
  return found;
}

/// A socket that takes connections into its queue and never says a word: a session bus that hangs.
class SilentBus {
 public:
  explicit SilentBus(const std::string& path) : _path(path) {
    std::filesystem::remove(path);
    _fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (_fd < 0 || bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(_fd, 64) != 0)
      throw std::runtime_error("could not listen at " + path);
  }
  ~SilentBus() {
    close(_fd);
    std::filesystem::remove(_path);
  }
  std::string address() const { return "unix:path=" + _path; }

 private:
  std::string _path;
  int _fd = -1;
};

/// What a case expects of the program.
enum class Outcome {
  opensWindow,           // the window shows, and closing it ends the program with status 0
  saysNoDisplayAndEnds,  // one line "no display available …" on stderr, status 1
};

struct StartupCase {
  const char* name;
  /// Changes to the desktop environment every case starts from.
  std::vector<std::pair<std::string, std::optional<std::string>>> environment;
  Outcome outcome = Outcome::opensWindow;
  Stream in = Stream::captured;
  Stream out = Stream::captured;
  Stream err = Stream::captured;
  /// X resources set on the root window while the case runs.
  std::string xResources = {};
  /// Text stderr must contain (when err is captured).
  std::string stderrHas = {};
  /// Text stderr must not contain.
  std::string stderrLacks = {};
  /// Done with the window open, before it is asked to close.
  bool widenBeyondTheCanvas = false;
  /// Whether to look for the button's icon (at pixel ratio 1 only).
  bool iconShows = false;
};

// Placeholders that the fixture replaces with what exists only at run time.
constexpr char kSilentBus[] = "{silent bus}";
constexpr char kDeadDisplay[] = "{dead display}";
constexpr char kEmptyRuntimeDir[] = "{empty runtime dir}";
constexpr char kNoFontsConfig[] = "{no fonts}";

const StartupCase kCases[] = {
    {.name = "AnOrdinaryDesktop", .stderrLacks = "brisk:"},
    {.name = "ADisplayWithNoServerBehindIt",
     .environment = {{"DISPLAY", kDeadDisplay}},
     .outcome = Outcome::saysNoDisplayAndEnds},
    {.name = "AnEmptyDisplay", .environment = {{"DISPLAY", ""}}, .outcome = Outcome::saysNoDisplayAndEnds},
    {.name = "SdlToldToDrawOffscreen",
     .environment = {{"SDL_VIDEODRIVER", "offscreen"}},
     .outcome = Outcome::saysNoDisplayAndEnds},
    {.name = "SdlToldToUseItsDummyDriver",
     .environment = {{"SDL_VIDEODRIVER", "dummy"}},
     .outcome = Outcome::saysNoDisplayAndEnds},
    {.name = "NoDisplayAndNoBus",
     .environment = {{"DISPLAY", kDeadDisplay},
                     {"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
                     {"XDG_RUNTIME_DIR", kEmptyRuntimeDir}},
     .outcome = Outcome::saysNoDisplayAndEnds},
    {.name = "AllStandardStreamsClosedUnderAMissingLocale",
     .environment = {{"LC_ALL", std::nullopt}, {"LANG", "xx_INVALID.UTF-8"}},
     .in = Stream::closed,
     .out = Stream::closed,
     .err = Stream::closed},
    {.name = "StdoutClosedWhileAPluginFails", .environment = {{"HOME", std::nullopt}}, .out = Stream::closed},
    {.name = "StdoutABrokenPipeWhileAPluginFails",
     .environment = {{"HOME", std::nullopt}},
     .out = Stream::brokenPipe},
    {.name = "StdoutFullWhileAPluginFails", .environment = {{"HOME", std::nullopt}}, .out = Stream::full},
    {.name = "StderrABrokenPipeUnderAMissingLocale",
     .environment = {{"LC_ALL", std::nullopt}, {"LANG", "xx_INVALID.UTF-8"}},
     .err = Stream::brokenPipe},
    {.name = "NoSessionBus",
     .environment = {{"DBUS_SESSION_BUS_ADDRESS", std::nullopt}, {"XDG_RUNTIME_DIR", kEmptyRuntimeDir}}},
    {.name = "ASessionBusThatNeverAnswers",
     .environment = {{"DBUS_SESSION_BUS_ADDRESS", kSilentBus}},
     .stderrHas = "does not answer"},
    {.name = "ABusAskedToBeAutolaunched",
     .environment = {{"DBUS_SESSION_BUS_ADDRESS", "autolaunch:"}, {"XDG_RUNTIME_DIR", kEmptyRuntimeDir}}},
    {.name = "AnXftDpiOf9600", .xResources = "Xft.dpi: 9600", .stderrHas = "pixel ratio above 8"},
    {.name = "AnXftDpiOfInfinity", .xResources = "Xft.dpi: inf", .stderrHas = "ignoring Xft.dpi \"inf\""},
    {.name = "AWindowWiderThanACanvasCanBe", .widenBeyondTheCanvas = true},
    {.name = "NoFontsAtAll",
     .environment = {{"FONTCONFIG_FILE", kNoFontsConfig}},
     .stderrHas = "no fonts were found",
     .stderrLacks = "Roboto",
     .iconShows = true},
};

void PrintTo(const StartupCase& c, std::ostream* out) {
  *out << c.name;
}

class StartupEnvironmentTest : public ::testing::TestWithParam<StartupCase> {
 protected:
  static void SetUpTestSuite() {
    server = std::make_unique<testing::XvfbServer>();
    bus = std::make_unique<testing::SessionBus>();
  }
  static void TearDownTestSuite() {
    bus.reset();
    server.reset();
  }

  void TearDown() override {
    if (!GetParam().xResources.empty()) commandOutput(xprop("-remove RESOURCE_MANAGER"));
    demo.reset();
    EXPECT_TRUE(waitUntil([&] { return !x().findWindow(kDemoTitle); })) << "the window outlived its process";
  }

  std::string xprop(const std::string& arguments) const {
    return "DISPLAY=" + server->display() + " timeout 60 xprop -root " + arguments;
  }

  /// A display number no X server listens at, on its socket file or its abstract socket.
  static std::string deadDisplay() {
    // Linux X servers listen on an abstract socket of the same name as well.
    const auto abstractSocketAnswers = [](const std::string& socketName) {
      const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::strncpy(address.sun_path + 1, socketName.c_str(), sizeof address.sun_path - 2);
      const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + socketName.size());
      const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
      close(fd);
      return connected;
    };
    for (int number = 770;; ++number) {
      const std::string socketName = "/tmp/.X11-unix/X" + std::to_string(number);
      if (!std::filesystem::exists(socketName) && !abstractSocketAnswers(socketName))
        return ":" + std::to_string(number);
    }
  }

  std::string directory(const std::string& name) const {
    const std::string path = ::testing::TempDir() + "startup-" + name;
    std::filesystem::create_directories(path);
    return path;
  }

  std::optional<std::string> resolve(const std::optional<std::string>& value) {
    if (!value) return value;
    if (*value == kDeadDisplay) return deadDisplay();
    if (*value == kEmptyRuntimeDir) return directory("runtime");
    if (*value == kSilentBus) {
      silentBus = std::make_unique<SilentBus>(directory("silent") + "/bus");
      return silentBus->address();
    }
    if (*value == kNoFontsConfig) {
      const std::string path = directory("fonts") + "/no-fonts.conf";
      std::ofstream(path) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                             "<fontconfig></fontconfig>\n";
      return path;
    }
    return value;
  }

  std::vector<std::pair<std::string, std::optional<std::string>>> environment(const StartupCase& c) {
    std::vector<std::pair<std::string, std::optional<std::string>>> changes = {
        {"LC_ALL", "C.UTF-8"},
        {"DISPLAY", server->display()},
        {"DBUS_SESSION_BUS_ADDRESS", bus->address()},
        {"WAYLAND_DISPLAY", std::nullopt},
        {"SDL_VIDEODRIVER", std::nullopt},
        {"HOME", directory("home")},
        {"XDG_CONFIG_HOME", std::nullopt},
        {"XDG_CACHE_HOME", directory("cache")},
        {kTagVariable, tag},
    };
    for (const auto& [name, value] : c.environment) changes.emplace_back(name, resolve(value));
    return changes;
  }

  XConnection& x() {
    if (!_x) _x = std::make_unique<XConnection>(server->display());
    return *_x;
  }

  std::optional<Color> pixelAt(unsigned long window, Point at) {
    const int left = static_cast<int>(at.x);
    const int top = static_cast<int>(at.y);
    const auto shot = x().capture(window, {left, top, 1, 1});
    if (!shot) return std::nullopt;
    return shot->at(left, top);
  }

  static inline std::unique_ptr<testing::XvfbServer> server;
  static inline std::unique_ptr<testing::SessionBus> bus;
  std::string tag =
      std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::unique_ptr<SilentBus> silentBus;
  std::unique_ptr<Demo> demo;

 private:
  std::unique_ptr<XConnection> _x;
};

TEST_P(StartupEnvironmentTest, ends_as_expected_and_leaves_nothing_running) {
  const StartupCase& c = GetParam();
  SCOPED_TRACE(std::string("stdin ") + streamName(c.in) + ", stdout " + streamName(c.out) + ", stderr " +
               streamName(c.err));
  if (!c.xResources.empty())
    commandOutput(xprop("-format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER '" + c.xResources + "'"));
  demo = std::make_unique<Demo>(environment(c), c.in, c.out, c.err);

  if (c.outcome == Outcome::saysNoDisplayAndEnds) {
    EXPECT_EQ(demo->waitForExit(), 1) << "stderr: " << demo->standardError();
    const std::string& error = demo->standardError();
    EXPECT_TRUE(error.starts_with("no display available (")) << error;
    EXPECT_EQ(error.find('\n'), error.size() - 1) << "one line: " << error;
  } else {
    std::optional<unsigned long> window;
    ASSERT_TRUE(waitUntil([&] { return !demo->running() || (window = x().findWindow(kDemoTitle)); }))
        << "no window";
    ASSERT_TRUE(window) << "it ended with status " << demo->waitForExit(0ms).value_or(-1)
                        << " before its window showed; stderr: " << demo->standardError();
    EXPECT_TRUE(waitUntil([&] {
      return !demo->running() || pixelAt(*window, {0, 0}) == kDemoAppBarColor;
    })) << "the window never showed its app bar";

    if (c.iconShows) {
      // Dark pixels within the middle of the light button: its icon, drawn in the dark on-container colour.
      const Point centre = testing::counterButtonCentre(kDemoWindowSize);
      const auto inked = [&] {
        const auto shot =
            x().capture(*window, {static_cast<int>(centre.x) - 10, static_cast<int>(centre.y) - 10, 20, 20});
        if (!shot) return false;
        int ink = 0;
        for (const std::uint32_t pixel : shot->pixels) {
          const Color colour(pixel | 0xFF000000u);
          ink += colour.red() + colour.green() + colour.blue() < 3 * 128;
        }
        return ink > 10;
      };
      EXPECT_TRUE(waitUntil([&] { return !demo->running() || inked(); })) << "the button shows no icon";
    }

    if (c.widenBeyondTheCanvas) {
      // Inside the button, beside its icon.
      const Point button = testing::counterButtonCentre(kDemoWindowSize) - Point{20, 0};
      ASSERT_TRUE(waitUntil([&] { return pixelAt(*window, button) == kDemoButtonColor; }));
      commandOutput("DISPLAY=" + server->display() + " timeout 60 xdotool windowsize " +
                    std::to_string(*window) + " 32768 600");
      // The button follows the end edge far off screen, so the page shows where it was: proof that a
      // frame was painted at the new width.
      EXPECT_TRUE(waitUntil([&] { return !demo->running() || pixelAt(*window, button) == kDemoPageColor; }))
          << "no frame at 32768 pixels wide";
    }

    ASSERT_TRUE(demo->running()) << "it ended with status " << demo->waitForExit(0ms).value_or(-1)
                                 << "; stderr: " << demo->standardError();
    testing::requestWindowClose(server->display(), *window);
    EXPECT_EQ(demo->waitForExit(), 0) << "stderr: " << demo->standardError();
    if (!c.stderrHas.empty()) {
      EXPECT_NE(demo->standardError().find(c.stderrHas), std::string::npos) << demo->standardError();
    }
    if (!c.stderrLacks.empty()) {
      EXPECT_EQ(demo->standardError().find(c.stderrLacks), std::string::npos) << demo->standardError();
    }
  }

  const std::vector<pid_t> left = processesTagged(tag);
  for (const pid_t pid : left) {
    std::ifstream command("/proc/" + std::to_string(pid) + "/cmdline");
    std::string name;
    std::getline(command, name, '\0');
    ADD_FAILURE() << "process " << pid << " (" << name << ") outlived the program";
    kill(pid, SIGKILL);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StartupEnvironmentTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StartupCase>& tested) {
                           return tested.param.name;
                         });

}  // namespace
}  // namespace brisk
