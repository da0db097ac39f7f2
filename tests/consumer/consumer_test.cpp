// A project of someone else's, built against the installed toolkit by the fixture before these run
// (build_consumer.cmake): what the install holds, the programs built from it at work in the headless host
// and in a window under a private Xvfb, and the README showing that project's code as it is.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/temporary_directory.h"
#include "testing/test_desktop.h"
#include "testing/x_connection.h"

namespace brisk {
namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::EnvironmentChange;

const std::filesystem::path kWork = BRISK_CONSUMER_WORK;
const std::filesystem::path kProject = BRISK_SOURCE_DIR "/tests/consumer/project";

/// The installed headers, as paths below include/brisk.
std::vector<std::filesystem::path> installedHeaders() {
  std::vector<std::filesystem::path> headers;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kWork / "prefix/include/brisk")) {
    if (entry.is_regular_file())
      headers.push_back(entry.path().lexically_relative(kWork / "prefix/include/brisk"));
  }
  return headers;
}

TEST(ConsumerInstall, every_installed_header_includes_only_headers_installed_beside_it) {
  const std::filesystem::path root = kWork / "prefix/include/brisk";
  const std::regex quotedInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  const std::vector<std::filesystem::path> headers = installedHeaders();
  ASSERT_FALSE(headers.empty());
  for (const std::filesystem::path& header : headers) {
    std::istringstream lines(testing::readFile(root / header));
    for (std::string line; std::getline(lines, line);) {
      std::smatch include;
      if (std::regex_search(line, include, quotedInclude)) {
        EXPECT_TRUE(std::filesystem::exists(root / include[1].str()))
            << header << " includes " << include[1] << ", which is not installed";
      }
    }
  }
}

TEST(ConsumerInstall, private_headers_the_projects_own_folders_and_the_sdl_host_stay_out) {
  for (const std::filesystem::path& header : installedHeaders()) {
    const std::string path = header.generic_string();
    EXPECT_FALSE(path.ends_with("_p.h")) << path;
    const std::string layer = path.substr(0, path.find('/'));
    for (const char* own : {"app", "bench", "examples", "testing", "tests", "tools"})
      EXPECT_NE(layer, own) << path;
    // On Linux only the tests use the SDL host, and its library is not installed.
    EXPECT_FALSE(path.starts_with("host/sdl/")) << path;
  }
}

/// The one file called `name` in the install.
std::filesystem::path installedFile(const std::string& name) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kWork / "prefix")) {
    if (entry.path().filename() == name) return entry.path();
  }
  ADD_FAILURE() << name << " is not installed";
  return {};
}

TEST(ConsumerInstall, the_pkg_config_module_requires_every_dependency_the_cmake_package_finds) {
  // Both describe the same program, Brisk::Brisk, which links every shipped library. The CMake package
  // finds another CMake package by its name, and each of those installs a pkg-config module of that name.
  const std::string config = testing::readFile(installedFile("BriskConfig.cmake"));
  std::set<std::string> found;
  const std::regex finding(R"re(\n(find_dependency|brisk_find_pkg_config)\(([^)]*)\))re");
  for (auto it = std::sregex_iterator(config.begin(), config.end(), finding); it != std::sregex_iterator();
       ++it) {
    std::istringstream names((*it)[2].str());
    std::string name;
    if ((*it)[1] == "brisk_find_pkg_config") names >> name;  // the prefix of its variables
    while (names >> name) {
      if (name != "PkgConfig") found.insert(name);
    }
  }
  ASSERT_FALSE(found.empty()) << "BriskConfig.cmake finds nothing";

  const std::string module = installedFile("brisk.pc").parent_path().string();
  std::istringstream lines(
      testing::commandOutput("PKG_CONFIG_PATH='" + module + "' pkg-config --print-requires brisk"));
  std::set<std::string> required;
  for (std::string line; std::getline(lines, line);) required.insert(line.substr(0, line.find(' ')));
  for (const std::string& name : found) EXPECT_TRUE(required.count(name)) << name << " is not in brisk.pc";
}

TEST(ConsumerInstall, in_the_headless_host_each_press_on_the_button_turns_the_setting_over_once) {
  ChildProcess check({(kWork / "build/settings-check").string()}, {{"LC_ALL", "C.UTF-8"}},
                     {.error = testing::Stream::withStandardOutput});
  EXPECT_EQ(check.waitForExit(2min), 0) << check.standardOutput();
  EXPECT_EQ(check.standardOutput(), "two presses: On, then Off\n");
}

/// The programs built from the project in a window, each on a private X server and session bus.
class ConsumerWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { desktop = std::make_unique<Desktop>(); }
  static void TearDownTestSuite() { desktop.reset(); }

  /// Runs `program` until its window titled "Settings" shows, then closes that window as a window
  /// manager does; returns what the program printed, and expects it to have ended well. It runs without a
  /// home, so that a preferences plug-in has nowhere to keep its file and says so.
  std::string printedUntilClosed(const std::filesystem::path& program) {
    const std::string& display = desktop->server.display();
    ChildProcess window({program.string()},
                        {{"LC_ALL", "C.UTF-8"},
                         {"DISPLAY", display},
                         {"DBUS_SESSION_BUS_ADDRESS", desktop->bus.address()},
                         {"WAYLAND_DISPLAY", std::nullopt},
                         {"HOME", std::nullopt},
                         {"XDG_CONFIG_HOME", std::nullopt}},
                        {.error = testing::Stream::withStandardOutput});
    testing::XConnection x(display);
    std::optional<unsigned long> found;
    EXPECT_TRUE(testing::waitUntil([&] { return (found = x.findWindow("Settings")).has_value(); }, 30s))
        << "no window titled Settings; the program printed: " << window.standardOutput();
    if (found) testing::requestWindowClose(display, *found);
    EXPECT_EQ(window.waitForExit(30s), 0);
    return window.standardOutput();
  }

 private:
  struct Desktop {
    testing::XvfbServer server;
    testing::SessionBus bus;
  };
  static inline std::unique_ptr<Desktop> desktop;
};

TEST_F(ConsumerWindowTest, the_program_with_a_manifest_registers_its_plugins_and_opens_its_window) {
  EXPECT_EQ(printedUntilClosed(kWork / "build/settings"),
            "`preferences` threw an error: no place for preferences: neither XDG_CONFIG_HOME nor HOME is an "
            "absolute path. The app may not function as expected until you remove this plugin from "
            "brisk.json\n");
}

TEST_F(ConsumerWindowTest, the_program_without_a_manifest_registers_nothing_and_opens_its_window) {
  EXPECT_EQ(printedUntilClosed(kWork / "build/settings-without-plugins"), "");
}

TEST_F(ConsumerWindowTest, the_program_built_with_pkg_config_alone_opens_its_window) {
  EXPECT_EQ(printedUntilClosed(kWork / "settings-pkg-config"), "");
}

/// The text of the README's first fenced block of `language` that starts with `firstLine`.
std::string readmeBlock(const std::string& language, const std::string& firstLine) {
  const std::string readme = testing::readFile(BRISK_SOURCE_DIR "/README.md");
  const std::string opening = "```" + language + "\n" + firstLine;
  const std::size_t start = readme.find(opening);
  if (start == std::string::npos) return {};
  const std::size_t body = start + language.size() + 4;
  return readme.substr(body, readme.find("```\n", body) - body);
}

TEST(ConsumerReadme, shows_the_projects_screen_and_build_as_they_are_built_here) {
  EXPECT_EQ(readmeBlock("cpp", "// A screen of one's own"), testing::readFile(kProject / "settings.cpp"));
  EXPECT_EQ(readmeBlock("json", "{"), testing::readFile(kProject / "brisk.json"));
  const std::string build = readmeBlock("cmake", "cmake_minimum_required");
  ASSERT_FALSE(build.empty()) << "the README shows no project's CMakeLists.txt";
  EXPECT_NE(testing::readFile(kProject / "CMakeLists.txt").find(build), std::string::npos)
      << "the README's CMakeLists.txt is not the one the tests build:\n"
      << build;
}

}  // namespace
}  // namespace brisk
