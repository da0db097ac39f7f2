#include <gmock/gmock.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "plugins/preferences/json_file_preferences.h"
#include "testing/temporary_directory.h"

namespace brisk::plugins::preferences {
namespace {

using ::testing::HasSubstr;

/// A 64 KiB tmpfs of the test's own, so that a write really runs out of space. Mounting needs root and
/// a system that allows it; elsewhere the test is skipped.
class PluginsPreferencesDiskFull : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
    if (::mount("tmpfs", _directory.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                "size=64k,mode=0700") != 0) {
      GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    }
    _mounted = true;
  }

  void TearDown() override {
    if (_mounted) ::umount2(_directory.path().c_str(), MNT_DETACH);
  }

  std::filesystem::path file() const { return _directory.path() / "app" / "preferences.json"; }

  std::vector<std::string> directoryListing() const { return testing::sortedNames(file().parent_path()); }

 private:
  testing::TemporaryDirectory _directory;
  bool _mounted = false;
};

TEST_F(PluginsPreferencesDiskFull, a_write_that_does_not_fit_fails_naming_the_file_and_loses_nothing) {
  const std::string small(20 << 10, 's');
  const std::string large(40 << 10, 'l');
  JsonFilePreferences preferences(file());
  preferences.setValue("small", small);
  const std::string before = testing::readFile(file());

  // The new file must be written in full before it replaces the old one: both do not fit.
  try {
    preferences.setValue("large", large);
    FAIL() << "the write should not have fitted";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), HasSubstr(file().string()));
    EXPECT_THAT(error.what(), HasSubstr(std::strerror(ENOSPC)));
  }
  EXPECT_EQ(testing::readFile(file()), before);
  EXPECT_EQ(directoryListing(), (std::vector<std::string>{"preferences.json", "preferences.json.lock"}))
      << "the temporary file is removed";
  EXPECT_EQ(preferences.value("large"), std::nullopt);
  EXPECT_EQ(preferences.valueAs<std::string>("small"), small);

  // Once there is room, the same write goes through.
  preferences.remove("small");
  preferences.setValue("large", large);
  EXPECT_EQ(JsonFilePreferences(file()).valueAs<std::string>("large"), large);
}

}  // namespace
}  // namespace brisk::plugins::preferences
