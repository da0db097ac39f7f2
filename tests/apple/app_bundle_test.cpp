// The scripts that make the macOS bundle self-contained (cmake/BriskFixupBundle.cmake) and check it
// (cmake/BriskCheckBundle.cmake), run here on a fake bundle: an ELF program and two libraries, one loading
// the other, with stand-ins for Apple's otool, install_name_tool and codesign (bundle_tools/) that read
// and change ELF files the same way. CMake scans the fake for what it loads as it scans a Mach-O file on a
// Mac, through the stand-in otool, so a library named @rpath/<name> is found through run paths alone. On
// a Mac the workflow runs both scripts on the real bundle.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/temporary_directory.h"

namespace brisk {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const fs::path kTools = fs::path(BRISK_SOURCE_DIR) / "tests/apple/bundle_tools";
const std::string kLibraryA = "libbrisk_fake_bundle_a.so";
const std::string kLibraryB = "libbrisk_fake_bundle_b.so";

struct ScriptResult {
  int exitCode;
  std::string output;
};

/// Runs cmake/<script> on `bundle` with the stand-in tools, CMake's dependency scan reading files as
/// Mach-O through the stand-in otool, and `definitions` (-D<name>=<value>).
ScriptResult runScript(const std::string& script, const fs::path& bundle,
                       const std::vector<std::string>& definitions = {},
                       const std::vector<testing::EnvironmentChange>& environment = {}) {
  std::vector<std::string> argv{BRISK_CMAKE,
                                "-DBUNDLE=" + bundle.string(),
                                "-DOTOOL=" + (kTools / "otool").string(),
                                "-DINSTALL_NAME_TOOL=" + (kTools / "install_name_tool").string(),
                                "-DCODESIGN=" + (kTools / "codesign").string(),
                                "-DCMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM=macos+macho",
                                "-DCMAKE_GET_RUNTIME_DEPENDENCIES_TOOL=otool",
                                "-DCMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND=" + (kTools / "otool").string()};
  argv.insert(argv.end(), definitions.begin(), definitions.end());
  argv.push_back("-P");
  argv.push_back((fs::path(BRISK_SOURCE_DIR) / "cmake" / script).string());
  testing::ChildProcess cmake(argv, environment, {.error = testing::Stream::withStandardOutput});
  const std::optional<int> status = cmake.waitForExit(std::chrono::seconds(60));
  return {status.value_or(-1), cmake.standardOutput()};
}

/// Runs a stand-in tool on `file` with `arguments` before it; expects it to succeed.
void runTool(const std::string& tool, std::vector<std::string> arguments, const fs::path& file) {
  arguments.insert(arguments.begin(), (kTools / tool).string());
  arguments.push_back(file.string());
  testing::ChildProcess child(arguments, {}, {.error = testing::Stream::withStandardOutput});
  ASSERT_EQ(child.waitForExit(std::chrono::seconds(30)), 0) << child.standardOutput();
}

/// A fresh "Fake.app" holding an Info.plist and the fake program as installing leaves it: without a run
/// path, so that it finds its first library, which goes by @rpath, nowhere.
class AppBundle : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(program().parent_path());
    fs::copy_file(BRISK_FAKE_BUNDLE_PROGRAM, program());
    testing::writeFile(bundle() / "Contents/Info.plist", "<plist/>");
  }

  fs::path bundle() const { return _directory.path() / "Fake.app"; }
  fs::path program() const { return bundle() / "Contents/MacOS/Fake"; }
  fs::path folderWithoutTheLibraries() const { return _directory.path(); }

  /// The fix-up as the install step runs it: the libraries' folder in LIBRARY_DIRS, and Linux's system
  /// folders as the system's.
  ScriptResult fixUp(const std::vector<std::string>& definitions = {
                         "-DLIBRARY_DIRS=" BRISK_FAKE_BUNDLE_LIBRARIES}) {
    std::vector<std::string> all = definitions;
    all.push_back("-DSYSTEM_PREFIXES=/lib/;/usr/lib/");
    return runScript("BriskFixupBundle.cmake", bundle(), all);
  }

  ScriptResult check(const std::vector<testing::EnvironmentChange>& environment = {}) {
    return runScript("BriskCheckBundle.cmake", bundle(), {}, environment);
  }

 private:
  testing::TemporaryDirectory _directory;
};

TEST_F(AppBundle, fixing_up_copies_in_what_the_program_loads_names_it_by_rpath_and_passes_the_check) {
  // Whether the program was installed without a run path or with one to the libraries' folder, which
  // Apple's install_name_tool refuses to add twice.
  for (const bool installedWithRunPath : {false, true}) {
    SCOPED_TRACE(installedWithRunPath ? "installed with a run path to the libraries" : "installed without");
    fs::remove_all(bundle() / "Contents/Frameworks");
    fs::copy_file(BRISK_FAKE_BUNDLE_PROGRAM, program(), fs::copy_options::overwrite_existing);
    if (installedWithRunPath)
      runTool("install_name_tool", {"-add_rpath", BRISK_FAKE_BUNDLE_LIBRARIES}, program());

    const ScriptResult fixed = fixUp();
    ASSERT_EQ(fixed.exitCode, 0) << fixed.output;
    EXPECT_EQ(testing::sortedNames(bundle() / "Contents/Frameworks"), (std::vector{kLibraryA, kLibraryB}))
        << "both libraries, the one the program loads and the one that loads, and none of the system's";

    const ScriptResult checked = check();
    EXPECT_EQ(checked.exitCode, 0) << checked.output;
  }
}

TEST_F(AppBundle, the_check_names_every_way_a_bundle_reaches_outside_itself) {
  runTool("install_name_tool", {"-add_rpath", BRISK_FAKE_BUNDLE_LIBRARIES}, program());
  const ScriptResult unfixed = check();
  EXPECT_NE(unfixed.exitCode, 0);
  for (const std::string& fault :
       {"Contents/MacOS/Fake loads @rpath/" + kLibraryA + ", which is neither in the bundle nor the system's",
        "Contents/MacOS/Fake looks for libraries in " BRISK_FAKE_BUNDLE_LIBRARIES ", outside the bundle"s,
        "Contents/MacOS/Fake loads libraries by @rpath but does not look in Contents/Frameworks"s,
        "code object is not signed at all"s}) {
    EXPECT_NE(unfixed.output.find(fault), std::string::npos) << fault << "\n" << unfixed.output;
  }

  ASSERT_EQ(fixUp().exitCode, 0);
  const ScriptResult tooNew = check({{"BRISK_FAKE_MINOS", kLibraryB + "=14.0"}});
  EXPECT_NE(tooNew.exitCode, 0);
  EXPECT_NE(tooNew.output.find("Contents/Frameworks/" + kLibraryB + " needs macOS 14.0, newer than 12.0"),
            std::string::npos)
      << tooNew.output;

  testing::writeFile(bundle() / "Contents/Info.plist", "<plist>changed after signing</plist>");
  const ScriptResult changed = check();
  EXPECT_NE(changed.exitCode, 0);
  EXPECT_NE(changed.output.find("its signature does not hold"), std::string::npos) << changed.output;
}

TEST_F(AppBundle, fixing_up_names_a_library_it_cannot_find) {
  // A library named by @rpath is not looked for anywhere but in the run paths.
  for (const std::vector<std::string>& definitions :
       {std::vector<std::string>{}, {"-DLIBRARY_DIRS=" + folderWithoutTheLibraries().string()}}) {
    const ScriptResult lost = fixUp(definitions);
    EXPECT_NE(lost.exitCode, 0);
    EXPECT_NE(lost.output.find("cannot find what it loads"), std::string::npos) << lost.output;
    EXPECT_NE(lost.output.find(" @rpath/" + kLibraryA + "\n"), std::string::npos) << lost.output;
  }
}

}  // namespace
}  // namespace brisk
