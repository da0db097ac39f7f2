// The shipped program driven as a blind user drives it: Debian's Orca on a private desktop (Xvfb, openbox,
// the accessibility bus launcher and registry, a private home), speaking through a Speech Dispatcher whose
// output module writes each utterance to a file instead of a sound card (tests/e2e/orca/speak). The tests
// press keys with xdotool and read what Orca would have said.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/desktop_test.h"
#include "testing/test_desktop.h"

namespace brisk {
namespace {

using namespace std::chrono_literals;
using testing::ChildOptions;
using testing::ChildProcess;
using testing::EnvironmentChange;
using testing::Stream;
using testing::waitUntil;

constexpr const char* kSpeak = BRISK_SOURCE_DIR "/tests/e2e/orca/speak";
constexpr const char* kLauncher = "/usr/libexec/at-spi-bus-launcher";
constexpr const char* kSpeechModule = "/usr/lib/speech-dispatcher-modules/sd_generic";
// Generous: Orca is a Python program, and the machine may be busy.
constexpr auto kSpeechTimeout = 60s;

/// What Orca said, as the speak script wrote it: one utterance a line, as Orca phrased it ("1.").
class SpokenLog {
 public:
  explicit SpokenLog(std::string path) : _path(std::move(path)) { std::ofstream(_path, std::ios::trunc); }

  const std::string& path() const { return _path; }
  /// From now on, what was said since.
  void mark() { _mark = lines().size(); }
  std::vector<std::string> sinceMark() const {
    std::vector<std::string> all = lines();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(_mark, all.size())), all.end()};
  }
  /// Waits until `utterance` was said since the mark.
  bool heard(const std::string& utterance) const {
    return waitUntil(
        [&] {
          const std::vector<std::string> said = sinceMark();
          return std::find(said.begin(), said.end(), utterance) != said.end();
        },
        kSpeechTimeout);
  }
  /// What was said since the mark, for failure messages.
  std::string quoted() const {
    std::string text;
    for (const std::string& line : sinceMark()) text += "\n  \"" + line + "\"";
    return text.empty() ? " nothing" : text;
  }

 private:
  std::vector<std::string> lines() const {
    std::ifstream file(_path);
    std::vector<std::string> result;
    for (std::string line; std::getline(file, line);) result.push_back(line);
    return result;
  }

  std::string _path;
  std::size_t _mark = 0;
};

/// Why the suite cannot run on this machine, or empty when it can.
std::string whyOrcaCannotRun() {
  std::string missing;
  for (const char* program : {"orca", "speech-dispatcher", "openbox", "xdotool", "pgrep"}) {
    if (std::system(("command -v " + std::string(program) + " >/dev/null").c_str()) != 0)
      missing += std::string(" ") + program;
  }
  for (const char* file : {kLauncher, kSpeechModule}) {
    if (access(file, X_OK) != 0) missing += std::string(" ") + file;
  }
  if (!missing.empty()) return "needs" + missing + " (scripts/setup installs them)";
  // Orca runs once per user and would rather end the other one: a user's own screen reader stays.
  if (std::system(("pgrep -u " + std::to_string(getuid()) + " -x orca >/dev/null").c_str()) == 0)
    return "an Orca of this user is running, and Orca runs once per user";
  return "";
}

class OrcaTest : public testing::DesktopTest<> {
 public:
  static void SetUpTestSuite() {
    cannotRun = whyOrcaCannotRun();
    if (!cannotRun.empty()) return;
    home = ::testing::TempDir() + "orca-XXXXXX";
    ASSERT_NE(mkdtemp(home.data()), nullptr);
    for (const char* dir : {"/config/speech-dispatcher/modules", "/data", "/cache", "/runtime"})
      std::filesystem::create_directories(home + dir);
    std::filesystem::permissions(home + "/runtime", std::filesystem::perms::owner_all);
    spoken = std::make_unique<SpokenLog>(home + "/spoken.txt");
    writeSpeechConfiguration();
    DesktopTest::SetUpTestSuite();

    // Each in a process group of its own, which goes whole: the launcher's bus and registry, the speech
    // module and its shells.
    const ChildOptions server{
        .output = Stream::inherited, .error = Stream::inherited, .ownProcessGroup = true};
    windowManager =
        std::make_unique<ChildProcess>(std::vector<std::string>{"openbox"}, environment(), server);
    launcher = std::make_unique<ChildProcess>(std::vector<std::string>{kLauncher}, environment(), server);
    speech = std::make_unique<ChildProcess>(
        std::vector<std::string>{"speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir",
                                 home + "/config/speech-dispatcher", "--communication-method", "unix_socket",
                                 "--socket-path", home + "/speechd.sock"},
        environment(), server);
    ASSERT_TRUE(waitUntil([] { return std::filesystem::exists(home + "/speechd.sock"); }, 30s))
        << "Speech Dispatcher did not start";
    orca = std::make_unique<ChildProcess>(
        std::vector<std::string>{"orca", "--debug-file=" + home + "/orca-debug.txt"}, environment(), server);
    ASSERT_TRUE(spoken->heard("Screen reader on.")) << "Orca did not start; it said" << spoken->quoted();
  }

  static void TearDownTestSuite() {
    orca.reset();
    speech.reset();
    launcher.reset();
    windowManager.reset();
    DesktopTest::TearDownTestSuite();
    if (home.empty()) return;
    // A failed suite keeps its logs (what was spoken, Orca's debug file) for whoever reads the failure.
    if (!::testing::UnitTest::GetInstance()->current_test_suite()->Failed()) {
      std::error_code ignored;
      std::filesystem::remove_all(home, ignored);
    }
  }

 protected:
  /// Opens the program and waits until Orca has said what has focus.
  void SetUp() override {
    if (!cannotRun.empty()) GTEST_SKIP() << cannotRun;
    spoken->mark();
    demo = std::make_unique<ChildProcess>(BRISK_DEMO_PROGRAM, environment());
    ASSERT_TRUE(spoken->heard("Increment push button.")) << "Orca said" << spoken->quoted();
  }

  void TearDown() override {
    if (cannotRun.empty()) DesktopTest::TearDown();
  }

  static std::vector<EnvironmentChange> environment() {
    return {{"DISPLAY", display()},
            {"DBUS_SESSION_BUS_ADDRESS", busAddress()},
            {"HOME", home},
            {"XDG_CONFIG_HOME", home + "/config"},
            {"XDG_DATA_HOME", home + "/data"},
            {"XDG_CACHE_HOME", home + "/cache"},
            {"XDG_RUNTIME_DIR", home + "/runtime"},
            // Settings in memory, not in a dconf database other tests share.
            {"GSETTINGS_BACKEND", "memory"},
            {"SPEECHD_ADDRESS", "unix_socket:" + home + "/speechd.sock"},
            {"BRISK_SPOKEN", spoken->path()},
            {"AT_SPI_BUS_ADDRESS", std::nullopt},
            {"NO_AT_BRIDGE", std::nullopt},
            {"WAYLAND_DISPLAY", std::nullopt},
            {"SDL_VIDEODRIVER", std::nullopt},
            {"LANG", "C.UTF-8"}};
  }

  /// Presses `keys` (xdotool's names), after marking the log.
  void press(const std::string& keys) {
    spoken->mark();
    xdotool("key --delay 100 " + keys);
  }

  static void writeSpeechConfiguration() {
    std::ofstream(home + "/config/speech-dispatcher/speechd.conf")
        << "AddModule \"record\" \"sd_generic\" \"record.conf\"\n"
        << "DefaultModule record\n"
        // The module opens a sound device before it speaks: ALSA's null device, which takes anything.
        << "AudioOutputMethod \"alsa\"\nAudioALSADevice \"null\"\n"
        << "LogDir \"" << home << "\"\n";
    std::ofstream(home + "/config/speech-dispatcher/modules/record.conf")
        << "GenericExecuteSynth \"" << kSpeak << " \\'$DATA\\'\"\n"
        << "AddVoice \"en\" \"MALE1\" \"en\"\n"
        << "GenericLanguage \"en\" \"en\" \"utf-8\"\n";
  }

  static inline std::string cannotRun;
  static inline std::string home;
  static inline std::unique_ptr<SpokenLog> spoken;
  static inline std::unique_ptr<ChildProcess> windowManager;
  static inline std::unique_ptr<ChildProcess> launcher;
  static inline std::unique_ptr<ChildProcess> speech;
  static inline std::unique_ptr<ChildProcess> orca;
};

TEST_F(OrcaTest, the_window_is_spoken_as_it_opens_then_its_focused_button) {
  const std::vector<std::string> said = spoken->sinceMark();
  const auto frame = std::find(said.begin(), said.end(), "Brisk Demo frame.");
  EXPECT_NE(frame, said.end()) << "Orca said" << spoken->quoted();
  EXPECT_NE(std::find(frame, said.end(), "Increment push button."), said.end())
      << "Orca said" << spoken->quoted();
}

// The button is the only control and has focus from the start: Tab keeps it there, so Orca echoes the key
// and says nothing else, and Space presses the button.
TEST_F(OrcaTest, tab_keeps_the_focus_on_the_button_and_space_presses_it_and_each_new_count_is_spoken) {
  press("Tab");
  EXPECT_TRUE(spoken->heard("tab ")) << "Orca said" << spoken->quoted();
  xdotool("key space");
  EXPECT_TRUE(spoken->heard("1.")) << "Orca said" << spoken->quoted();
  EXPECT_EQ(spoken->sinceMark(), (std::vector<std::string>{"tab ", "space ", "1."}))
      << "Orca said" << spoken->quoted();
  press("space");
  EXPECT_TRUE(spoken->heard("2.")) << "Orca said" << spoken->quoted();
}

// Orca takes its commands from the keys the program offers it first: the program must not see them.
TEST_F(OrcaTest, where_am_i_is_spoken_by_orca_and_leaves_the_count_alone) {
  press("KP_Enter");
  EXPECT_TRUE(spoken->heard("Increment push button.")) << "Orca said" << spoken->quoted();
  press("space");
  EXPECT_TRUE(spoken->heard("1.")) << "the count was 0 until now; Orca said" << spoken->quoted();
}

// Insert is Orca's own modifier: its press, KP_Enter and its release all go to Orca alone. (A test of its
// own: just after where-am-I's KP_Enter, Orca would take this for a second press and look for a status
// bar.)
TEST_F(OrcaTest, the_window_title_is_spoken_by_orca_and_leaves_the_count_alone) {
  press("Insert+KP_Enter");
  EXPECT_TRUE(spoken->heard("Brisk Demo")) << "Orca said" << spoken->quoted();
  press("space");
  EXPECT_TRUE(spoken->heard("1.")) << "the count was 0 until now; Orca said" << spoken->quoted();
}

TEST_F(OrcaTest, flat_review_reads_the_button_the_count_the_message_and_the_title) {
  press("KP_Subtract");
  // It starts where the focus is: the button, read by its name.
  for (const char* said : {"Entering flat review.", "Increment"})
    EXPECT_TRUE(spoken->heard(said)) << "Orca said" << spoken->quoted();
  // From the button upwards, a line at a time.
  press("KP_Home KP_Home KP_Home");
  for (const char* line : {"0", "You have pushed the button this many times:", "Brisk Demo Home Page"})
    EXPECT_TRUE(spoken->heard(line)) << "Orca said" << spoken->quoted();
}

}  // namespace
}  // namespace brisk
