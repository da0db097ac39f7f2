// The Apple sides behind the plug-in interfaces: what registration installs, and the checks each side
// makes before it would reach AppKit or Launch Services.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>

#include "defaults_domain.h"
#include "defaults_home.h"
#include "plugins/file_opening/apple/workspace_file_opener.h"
#include "plugins/file_picking/apple/panel_file_picker.h"
#include "plugins/file_selection/apple/panel_file_selector.h"
#include "plugins/plugin_registrant.h"
#include "plugins/preferences/apple/user_defaults_preferences.h"

namespace brisk::plugins {
namespace {

/// Every file under the temporary home with its size and time of change; empty on a Mac.
std::set<std::tuple<std::string, std::uintmax_t, std::filesystem::file_time_type>> defaultsFiles() {
  // A set makes two snapshots comparable whatever order the directory is walked in, and size and
  // time reveal a file that was rewritten under the same name.
  std::set<std::tuple<std::string, std::uintmax_t, std::filesystem::file_time_type>> files;
  const auto home = testing::temporaryDefaultsHome();
  if (!home) return files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(*home)) {
    if (entry.is_regular_file())
      files.emplace(entry.path().string(), entry.file_size(), entry.last_write_time());
  }
  return files;
}

/// What `work` writes to standard output.
template <class Work>
std::string standardOutputOf(Work&& work) {
  // Sends out what is already buffered, which would otherwise end up in the capture.
  std::fflush(stdout);
  std::FILE* capture = std::tmpfile();
  // Keeps the real standard output open under another descriptor, so that it can be put back.
  // Redirecting the descriptor also catches output that bypasses stdio.
  const int saved = ::dup(STDOUT_FILENO);
  ::dup2(::fileno(capture), STDOUT_FILENO);
  work();
  // Has to come before the descriptor is restored, or buffered output of the work would miss the
  // capture.
  std::fflush(stdout);
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  std::string output;
  // The duplicated descriptor shares its file offset with the capture, which therefore stands at
  // the end after writing.
  std::rewind(capture);
  // An int, so that the byte 0xFF stays distinct from EOF.
  for (int c; (c = std::fgetc(capture)) != EOF;) output += static_cast<char>(c);
  std::fclose(capture);
  return output;
}

TEST(AppleSides, the_registrant_installs_every_side_silently_touching_neither_defaults_nor_window_server) {
  const auto filesBefore = defaultsFiles();
  EXPECT_EQ(standardOutputOf([] { PluginRegistrant::register_(); }), "");

  // The pointer form of dynamic_cast gives null when another implementation is installed, so this
  // checks the concrete type behind the interface.
  EXPECT_NE(dynamic_cast<file_picking::PanelFilePicker*>(&file_picking::FilePicker::instance()), nullptr);
  EXPECT_NE(dynamic_cast<file_selection::PanelFileSelector*>(&file_selection::FileSelector::instance()),
            nullptr);
  EXPECT_NE(dynamic_cast<file_opening::WorkspaceFileOpener*>(&file_opening::FileOpener::instance()), nullptr);
  const auto* store =
      dynamic_cast<preferences::UserDefaultsPreferences*>(&preferences::Preferences::instance());
  // Stops here on null, because the next line dereferences the store.
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->domain(), "dev.brisk.demo");
  EXPECT_FALSE(testing::applicationExists()) << "registration must not start AppKit";
  EXPECT_EQ(defaultsFiles(), filesBefore);
}

TEST(AppleSides, the_file_opener_refuses_what_it_cannot_open_before_asking_the_system) {
  file_opening::WorkspaceFileOpener opener;
  // In turn: no scheme, an empty one, one that starts with a digit, invalid UTF-8 (0xC3 needs a
  // continuation byte, which 0x28 is not), and file URIs naming another host, with the scheme in
  // lower and upper case.
  for (const std::string uri : {"no scheme here", ":empty-scheme", "1http://digit.first", "\xC3\x28://bad",
                                "file://otherhost/etc/passwd", "FILE://elsewhere.example/tmp"}) {
    EXPECT_THROW(opener.openUri(uri), std::invalid_argument) << uri;
  }
  const std::filesystem::path missing = "/nonexistent/brisk/file.txt";
  try {
    opener.openUri("file:///nonexistent/brisk/file.txt");
    // Reached only if nothing was thrown. An invalid_argument would not be caught below, so a
    // missing file has to be reported differently from a malformed URI.
    FAIL() << "a missing file opened";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "cannot open " + missing.string() + ": No such file or directory");
  }
  EXPECT_THROW(opener.openFile(missing), std::runtime_error);
  EXPECT_FALSE(testing::applicationExists());
}

TEST(AppleSides, the_save_panel_refuses_a_suggested_name_that_is_not_a_plain_file_name) {
  file_selection::PanelFileSelector selector;
  // A name with a separator, the two special directory names, and invalid UTF-8.
  for (const std::string name : {"dir/name.txt", ".", "..", "\xC3\x28"}) {
    EXPECT_THROW(selector.chooseSaveLocation({.suggestedName = name}), std::invalid_argument) << name;
  }
  EXPECT_FALSE(testing::applicationExists()) << "no panel was made for a refused name";
}

}  // namespace
}  // namespace brisk::plugins
