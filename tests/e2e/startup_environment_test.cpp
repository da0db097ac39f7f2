// The shipped program started in hostile environments, each as a real process under a private Xvfb: a
// DISPLAY with no server behind it, closed or broken standard streams, no session bus or one that never
// answers, absurd Xft.dpi values, a window wider than a canvas can be, and no fonts at all. Each case
// either opens its window and ends with status 0 when asked to close, or says what is wrong in one line
// and ends with status 1; and nothing it started may outlive it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "testing/counter_app.h"
#include "testing/demo_window.h"
#include "testing/desktop_test.h"
#include "testing/test_desktop.h"
#include "testing/x_connection.h"

namespace brisk {
namespace {

using namespace std::chrono_literals;
using testing::ChildOptions;
using testing::ChildProcess;
using testing::commandOutput;
using testing::EnvironmentChange;
using testing::kDemoAppBarColor;
using testing::kDemoButtonColor;
using testing::kDemoPageColor;
using testing::kDemoTitle;
using testing::kDemoWindowSize;
using testing::Stream;
using testing::waitUntil;

// Generous bounds that only a hung run reaches.
constexpr auto kBound = 60s;
// Every program a case starts carries this variable, so that whatever it left running can be found.
constexpr char kTagVariable[] = "BRISK_STARTUP_TEST_TAG";

const char* streamName(Stream stream) {
  switch (stream) {
    case Stream::captured:
      return "captured";
    case Stream::withStandardOutput:
      return "with stdout";
    case Stream::inherited:
      return "inherited";
    case Stream::closed:
      return "closed";
    case Stream::full:
      return "/dev/full";
    case Stream::brokenPipe:
      return "broken pipe";
    case Stream::file:
      return "a file";
  }
  return "?";
}

// True for a process that has ended and waits only to be reaped (by init, once its parent is gone).
bool hasEnded(const std::filesystem::path& process) {
  std::ifstream file(process / "stat");
  std::string stat;
  std::getline(file, stat);
  const std::size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos || nameEnd + 2 >= stat.size()) return true;  // gone while read
  const char state = stat[nameEnd + 2];
  return state == 'Z' || state == 'X';
}

/// The processes, other than this one, whose environment carries `tag` and that have not ended.
std::vector<pid_t> processesTagged(const std::string& tag) {
  const std::string needle = std::string(kTagVariable) + "=" + tag;
  std::vector<pid_t> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos || hasEnded(entry.path())) continue;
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
  saysNoDisplayAndEnds,  // one line "brisk: no display available …" on stderr, status 1
};

struct StartupCase {
  const char* name;
  /// Changes to the desktop environment every case starts from.
  std::vector<EnvironmentChange> environment;
  Outcome outcome = Outcome::opensWindow;
  Stream in = Stream::inherited;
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
    // The Linux program draws through no library that reads it.
    {.name = "AVariableThatWouldSendSdlOffscreen", .environment = {{"SDL_VIDEODRIVER", "offscreen"}}},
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

class StartupEnvironmentTest : public testing::DesktopTest<::testing::TestWithParam<StartupCase>> {
 protected:
  void TearDown() override {
    if (!GetParam().xResources.empty()) commandOutput(xprop("-remove RESOURCE_MANAGER"));
    DesktopTest::TearDown();
  }

  static std::string xprop(const std::string& arguments) {
    return "DISPLAY=" + display() + " timeout 60 xprop -root " + arguments;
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

  std::vector<EnvironmentChange> environment(const StartupCase& c) {
    std::vector<EnvironmentChange> changes = {
        {"LC_ALL", "C.UTF-8"},
        {"DISPLAY", display()},
        {"DBUS_SESSION_BUS_ADDRESS", busAddress()},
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

  std::optional<Color> pixelAt(unsigned long window, Point at) {
    const int left = static_cast<int>(at.x);
    const int top = static_cast<int>(at.y);
    const auto shot = x().capture(window, {left, top, 1, 1});
    if (!shot) return std::nullopt;
    return shot->at(left, top);
  }

  std::string tag =
      std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::unique_ptr<SilentBus> silentBus;
};

TEST_P(StartupEnvironmentTest, ends_as_expected_and_leaves_nothing_running) {
  const StartupCase& c = GetParam();
  SCOPED_TRACE(std::string("stdin ") + streamName(c.in) + ", stdout " + streamName(c.out) + ", stderr " +
               streamName(c.err));
  if (!c.xResources.empty())
    commandOutput(xprop("-format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER '" + c.xResources + "'"));
  // In a process group of its own, so that whatever it started goes with it when a case fails.
  demo = std::make_unique<ChildProcess>(
      std::vector<std::string>{BRISK_DEMO_PROGRAM}, environment(c),
      ChildOptions{.input = c.in, .output = c.out, .error = c.err, .ownProcessGroup = true});

  if (c.outcome == Outcome::saysNoDisplayAndEnds) {
    EXPECT_EQ(demo->waitForExit(kBound), 1) << "stderr: " << demo->standardError();
    const std::string& error = demo->standardError();
    EXPECT_TRUE(error.starts_with("brisk: no display available (")) << error;
    EXPECT_EQ(error.find('\n'), error.size() - 1) << "one line: " << error;
  } else {
    std::optional<unsigned long> window;
    ASSERT_TRUE(
        waitUntil([&] { return !demo->isRunning() || (window = x().findWindow(kDemoTitle)); }, kBound))
        << "no window";
    ASSERT_TRUE(window) << "it ended with status " << demo->waitForExit(0ms).value_or(-1)
                        << " before its window showed; stderr: " << demo->standardError();
    EXPECT_TRUE(waitUntil(
        [&] {
          return !demo->isRunning() || pixelAt(*window, {0, 0}) == kDemoAppBarColor;
        },
        kBound))
        << "the window never showed its app bar";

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
      EXPECT_TRUE(waitUntil([&] { return !demo->isRunning() || inked(); }, kBound))
          << "the button shows no icon";
    }

    if (c.widenBeyondTheCanvas) {
      // Inside the button, beside its icon.
      const Point button = testing::counterButtonCentre(kDemoWindowSize) - Point{20, 0};
      ASSERT_TRUE(waitUntil([&] { return pixelAt(*window, button) == kDemoButtonColor; }, kBound));
      xdotool("windowsize " + std::to_string(*window) + " 32768 600", kBound);
      // The button follows the end edge far off screen, so the page shows where it was: proof that a
      // frame was painted at the new width.
      EXPECT_TRUE(
          waitUntil([&] { return !demo->isRunning() || pixelAt(*window, button) == kDemoPageColor; }, kBound))
          << "no frame at 32768 pixels wide";
    }

    ASSERT_TRUE(demo->isRunning()) << "it ended with status " << demo->waitForExit(0ms).value_or(-1)
                                   << "; stderr: " << demo->standardError();
    testing::requestWindowClose(display(), *window);
    EXPECT_EQ(demo->waitForExit(kBound), 0) << "stderr: " << demo->standardError();
    if (!c.stderrHas.empty()) {
      EXPECT_NE(demo->standardError().find(c.stderrHas), std::string::npos) << demo->standardError();
    }
    if (!c.stderrLacks.empty()) {
      EXPECT_EQ(demo->standardError().find(c.stderrLacks), std::string::npos) << demo->standardError();
    }
  }

  // Whatever it says, it says as itself.
  std::istringstream lines(demo->standardError());
  for (std::string line; std::getline(lines, line);) EXPECT_TRUE(line.starts_with("brisk: ")) << line;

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
