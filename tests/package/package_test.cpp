// The Debian package that `make package` builds, read as dpkg and software centres read it: its name, its
// files, what it depends on, and its launcher entry and AppStream metadata through their validators.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "testing/temporary_directory.h"
#include "testing/test_desktop.h"

namespace brisk {
namespace {

using testing::commandOutput;

const std::filesystem::path kOutput = BRISK_PACKAGE_OUTPUT;

// Relies on the shell's `command -v`, which exits with 0 only if it finds the tool; its output is
// dropped.
bool installed(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null").c_str()) == 0;
}

// Strips only the end, where commands leave their newline: "amd64\n" becomes "amd64". Leading
// blanks stay.
std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

/// The package the fixture built, unpacked once for all the tests of the suite.
class DebianPackageTest : public ::testing::Test {
 protected:
  // Returns early when there is nothing to unpack, which leaves `unpacked` null. SetUp() then
  // skips or fails each test before its body can use it.
  static void SetUpTestSuite() {
    if (!installed("dpkg-deb")) return;
    package = kOutput / ("brisk-demo_" BRISK_VERSION "_" +
                         trimmed(commandOutput("dpkg --print-architecture")) + ".deb");
    if (!std::filesystem::exists(package)) return;
    unpacked = std::make_unique<testing::TemporaryDirectory>();
    commandOutput("dpkg-deb -x '" + package.string() + "' '" + unpacked->path().string() + "'");
  }
  static void TearDownTestSuite() { unpacked.reset(); }

  // A missing package is a skip only if the build left a `skipped` file with its reason; otherwise
  // it is a failure, so a broken build cannot pass unnoticed. Either way the test body does not
  // run.
  void SetUp() override {
    if (!installed("dpkg-deb")) GTEST_SKIP() << "dpkg-deb is not installed (scripts/setup installs it)";
    if (std::filesystem::exists(package)) return;
    // The fixture that builds it skipped, and said why.
    const std::filesystem::path skipped = kOutput / "skipped";
    if (std::filesystem::exists(skipped))
      GTEST_SKIP() << "the package was not built: " << trimmed(testing::readFile(skipped));
    FAIL() << package << " was not built (package.the_debian_package_builds builds it)";
  }

  // Asked for a single field, dpkg-deb prints its value without the field's name.
  static std::string field(const std::string& name) {
    return trimmed(commandOutput("dpkg-deb -f '" + package.string() + "' " + name));
  }
  // `path` must be relative, as the constants below are: joining an absolute path would replace
  // the unpacked directory and name a file of this machine.
  static std::filesystem::path file(const std::string& path) { return unpacked->path() / path; }

  // Static because GoogleTest makes a new fixture object for each test, while the package is
  // unpacked once.
  static inline std::filesystem::path package;
  static inline std::unique_ptr<testing::TemporaryDirectory> unpacked;
};

constexpr char kMetainfo[] = "usr/share/metainfo/dev.brisk.demo.metainfo.xml";
constexpr char kLauncher[] = "usr/share/applications/dev.brisk.demo.desktop";

TEST_F(DebianPackageTest, is_named_for_the_demo_its_version_and_this_machines_architecture) {
  EXPECT_EQ(field("Package"), "brisk-demo");
  EXPECT_EQ(field("Version"), BRISK_VERSION);
  EXPECT_EQ(field("Architecture"), trimmed(commandOutput("dpkg --print-architecture")));
}

TEST_F(DebianPackageTest, holds_the_program_its_launcher_entry_icon_and_metadata_and_nothing_of_the_toolkit) {
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(unpacked->path())) {
    // Directories are left out, so the comparison below is of files alone; it fails on an extra
    // file as well as on a missing one.
    if (!entry.is_directory())
      files.insert(entry.path().lexically_relative(unpacked->path()).generic_string());
  }
  const std::set<std::string> expected{"usr/bin/brisk-demo", kLauncher,
                                       "usr/share/icons/hicolor/256x256/apps/dev.brisk.demo.png", kMetainfo};
  EXPECT_EQ(files, expected);
  EXPECT_EQ(
      std::filesystem::status(file("usr/bin/brisk-demo")).permissions() & std::filesystem::perms::owner_exec,
      std::filesystem::perms::owner_exec);
}

/// The shared libraries `program` names (NEEDED), each as the path this machine loads it from.
std::vector<std::string> neededLibraries(const std::string& program) {
  // objdump lists only the libraries the program itself names, while ldd also lists what those
  // load in turn. The names therefore come from the first and only their paths from the second.
  std::istringstream needed(commandOutput("objdump -p '" + program + "' | awk '/NEEDED/ {print $2}'"));
  const std::string resolved = commandOutput("ldd '" + program + "'");
  std::vector<std::string> paths;
  for (std::string soname; std::getline(needed, soname);) {
    std::smatch path;
    // Escapes the characters that mean something in a pattern: libstdc++.so.6 becomes
    // libstdc\+\+\.so\.6. Unescaped, the plus signs would be read as repetition.
    const std::string escaped = std::regex_replace(soname, std::regex(R"([.+])"), R"(\$&)");
    // ldd shows a library as "name => path", and the dynamic loader, which a program that carries its
    // C++ runtime names too, by its path alone.
    const std::regex line(escaped + R"( => (\S+)|(\S*/)" + escaped + R"() \()");
    // The first group holds the path after an arrow, the second a path that stands alone, such as
    // /lib64/ld-linux-x86-64.so.2. A name found in neither form stays in the list, so that the
    // test reports it.
    paths.push_back(std::regex_search(resolved, path, line) ? (path[1].matched ? path[1] : path[2]).str()
                                                            : soname + " (not found)");
  }
  return paths;
}

/// The Debian package that holds each of `libraries`, by dpkg's own records, which may name a library
/// under /lib where this machine loads it from /usr/lib or the other way round. One query for all: each
/// reads every package's file list.
std::map<std::string, std::string> owningPackages(const std::vector<std::string>& libraries) {
  // At most one of the two replacements changes a given path; the repeated spellings do no harm.
  const auto spellings = [](const std::string& path) {
    return std::vector<std::string>{path, std::regex_replace(path, std::regex("^/usr/lib/"), "/lib/"),
                                    std::regex_replace(path, std::regex("^/lib/"), "/usr/lib/")};
  };
  std::string query = "dpkg-query -S";
  for (const std::string& library : libraries) {
    for (const std::string& path : spellings(library)) query += " '" + path + "'";
  }
  // dpkg-query reports failure when any path is unknown to it, which is expected here since each
  // library is asked for under several spellings. The messages and that exit status are therefore
  // discarded.
  std::istringstream lines(commandOutput(query + " 2>/dev/null || true"));
  std::map<std::string, std::string> ownerOfPath;
  for (std::string line; std::getline(lines, line);) {
    // In "libc6:amd64: /lib/libc.so.6" the separator is at 11, so the path starts at 13, and the
    // owner ends at the first colon, giving "libc6". Where several packages share a path, the
    // first is taken.
    const std::size_t separator = line.find(": /");
    if (separator != std::string::npos)
      ownerOfPath[line.substr(separator + 2)] = line.substr(0, line.find_first_of(":,"));
  }
  std::map<std::string, std::string> owners;
  for (const std::string& library : libraries) {
    // Stays if no spelling has an owner. It contains a space, so it can never equal a name from
    // Depends and the library is reported.
    owners[library] = "no package";
    for (const std::string& path : spellings(library)) {
      if (ownerOfPath.count(path)) owners[library] = ownerOfPath[path];
    }
  }
  return owners;
}

TEST_F(DebianPackageTest, depends_on_the_packages_of_every_library_the_program_links_and_on_its_fonts) {
  for (const char* tool : {"objdump", "ldd", "dpkg-query"}) {
    if (!installed(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  const std::string depends = field("Depends");
  // The package names Depends lists, without their version constraints.
  std::set<std::string> listed;
  // The constraint in parentheses is matched along with the name so that the search moves past it.
  // In "libc6 (>= 2.34)" the 2.34 would otherwise be taken for a package name.
  const std::regex name(R"(([a-z0-9][a-z0-9+.-]+)(\s*\([^)]*\))?)");
  for (auto it = std::sregex_iterator(depends.begin(), depends.end(), name); it != std::sregex_iterator();
       ++it) {
    listed.insert((*it)[1]);
  }
  // Fonts are not linked, so the library check below cannot find them and they are named here.
  for (const char* font : {"fonts-roboto", "fonts-material-design-icons-iconfont"}) {
    EXPECT_TRUE(listed.count(font)) << font << " is not in " << depends;
  }
  const std::vector<std::string> libraries = neededLibraries(file("usr/bin/brisk-demo").string());
  // Guards the loop below, which would pass without checking anything if the list came back empty.
  EXPECT_GT(libraries.size(), 3u)
      << "the program names fewer shared libraries than it draws and opens windows with";
  for (const auto& [library, owner] : owningPackages(libraries)) {
    EXPECT_TRUE(listed.count(owner)) << library << " comes from " << owner << ", which is not in " << depends;
  }
}

TEST_F(DebianPackageTest, the_launcher_entry_passes_desktop_file_validate) {
  if (!installed("desktop-file-validate"))
    GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
  // The validator's own output would come before the status line, so this demands silence as well
  // as success: a mere warning fails it too.
  EXPECT_EQ(commandOutput("desktop-file-validate '" + file(kLauncher).string() + "' 2>&1; echo status $?"),
            "status 0\n");
}

TEST_F(DebianPackageTest, the_metadata_passes_appstreamcli_validate_without_the_network) {
  // Unlike the launcher check, only the exit status counts here. The second run, evaluated only
  // when the comparison fails, puts the validator's messages into the report.
  if (!installed("appstreamcli")) GTEST_SKIP() << "appstreamcli is not installed (appstream)";
  // Offline: the screenshot's address is where it is published, which this machine cannot reach.
  EXPECT_EQ(commandOutput("appstreamcli validate --no-net --pedantic '" + file(kMetainfo).string() +
                          "' >/dev/null 2>&1; echo status $?"),
            "status 0\n")
      << commandOutput("appstreamcli validate --no-net --pedantic '" + file(kMetainfo).string() +
                       "' 2>&1 || true");
}

TEST_F(DebianPackageTest, says_in_its_summary_what_the_metadata_says_in_its_own) {
  const std::string metainfo = testing::readFile(file(kMetainfo));
  std::smatch summary;
  // Matches the tag without attributes, so a summary marked with a language is passed over.
  ASSERT_TRUE(std::regex_search(metainfo, summary, std::regex("<summary>([^<]+)</summary>")));
  const std::string description = field("Description");
  // The first line of Description is the package's summary and the long text follows it. With no
  // newline the whole field is compared.
  EXPECT_EQ(description.substr(0, description.find('\n')), summary[1].str());
}

/// The width and height a PNG file's header gives.
std::pair<int, int> pngSize(const std::filesystem::path& png) {
  // A PNG starts with an 8-byte signature, then the header chunk's 4-byte length and 4-byte type,
  // which puts the width at 16 and the height at 20. A file too short for them throws from `at`
  // instead of being read past its end.
  const std::string bytes = testing::readFile(png);
  const auto at = [&](std::size_t offset) {
    std::uint32_t value = 0;
    // The numbers are big-endian: bytes 00 00 03 20 give 3 × 256 + 32 = 800. The cast keeps a byte
    // of 0x80 or more from turning negative and spoiling the higher bits.
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes.at(offset + i));
    return static_cast<int>(value);
  };
  return {at(16), at(20)};
}

TEST_F(DebianPackageTest,
       the_metadata_launches_the_packaged_entry_and_releases_this_version_with_a_drawn_screenshot) {
  const std::string metainfo = testing::readFile(file(kMetainfo));
  // Reused by the three searches below. Its groups point into `metainfo`, so each must be read
  // before the next search and while that string lives.
  std::smatch match;
  ASSERT_TRUE(
      std::regex_search(metainfo, match, std::regex(R"re(<launchable type="desktop-id">([^<]+)<)re")));
  EXPECT_TRUE(std::filesystem::exists(file("usr/share/applications/" + match[1].str()))) << match[1];

  ASSERT_TRUE(std::regex_search(metainfo, match,
                                std::regex(R"re(<release version="([^"]+)" date="(\d{4}-\d\d-\d\d)")re")))
      << "no release with a date";
  // The search stops at the first release element that has a version followed by a date, so the
  // packaged version has to be listed first.
  EXPECT_EQ(match[1], BRISK_VERSION) << "the newest release is not the packaged version";

  ASSERT_TRUE(std::regex_search(metainfo, match,
                                std::regex(R"re(<image type="source" width="(\d+)" height="(\d+)">)re")));
  // Compares the size the metadata states with that of the image file itself, so drawing the
  // screenshot at another size fails until the metadata follows.
  EXPECT_EQ(pngSize(BRISK_SCREENSHOT), std::make_pair(std::stoi(match[1]), std::stoi(match[2])))
      << "the metadata gives another size than brisk-snapshot drew";
  for (const char* element : {"<name>", "<summary>", "<description>", "<content_rating type=\"oars-1.1\""}) {
    EXPECT_NE(metainfo.find(element), std::string::npos) << element;
  }
}

}  // namespace
}  // namespace brisk
