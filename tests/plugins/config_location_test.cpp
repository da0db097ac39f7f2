/*
 * Resolves the preferences path from XDG_CONFIG_HOME and HOME under each environment in a table,
 * then checks which application ids are refused and when the disk is first touched. An environment
 * that offers no place gives std::runtime_error, a bad id std::invalid_argument. Registration
 * installs a process-wide instance, so the test that registers successfully also clears it.
 */
#include "plugins/preferences/linux/config_location.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "plugins/preferences/preferences.h"
#include "plugins/preferences/register_platform.h"
#include "scoped_environment.h"
#include "testing/temporary_directory.h"

namespace brisk::plugins::preferences {
namespace {

struct Environment {
  // Unset and empty are separate inputs: nullopt removes the variable, while "" sets it to an
  // empty string.
  std::optional<std::string> configHome;
  std::optional<std::string> home;
  std::optional<std::string> expected;  // nullopt: no place, registration throws
};

// Shows the environment in test listings, instead of the bytes of the struct.
void PrintTo(const Environment& e, std::ostream* out) {
  const auto shown = [](const std::optional<std::string>& v) {
    return v ? "\"" + *v + "\"" : std::string("unset");
  };
  *out << "XDG_CONFIG_HOME=" << shown(e.configHome) << " HOME=" << shown(e.home);
}

class PluginsPreferencesLocation : public ::testing::TestWithParam<Environment> {};

TEST_P(PluginsPreferencesLocation, follows_the_xdg_base_directory_rules) {
  testing::ScopedEnvironment environment;
  const Environment& given = GetParam();
  given.configHome ? environment.set("XDG_CONFIG_HOME", *given.configHome)
                   : environment.unset("XDG_CONFIG_HOME");
  given.home ? environment.set("HOME", *given.home) : environment.unset("HOME");
  if (given.expected) {
    EXPECT_EQ(preferencesFile("dev.brisk.test"), std::filesystem::path(*given.expected));
  } else {
    EXPECT_THROW(preferencesFile("dev.brisk.test"), std::runtime_error);
    // Registration itself must fail here, rather than leave the error to the first write.
    EXPECT_THROW(registerPlatform("dev.brisk.test"), std::runtime_error);
  }
}

// An empty or relative XDG_CONFIG_HOME counts as unset and falls back to .config under HOME. HOME
// must be absolute too, so "relative/home" alone leaves no place.
INSTANTIATE_TEST_SUITE_P(
    PluginsPreferences, PluginsPreferencesLocation,
    ::testing::Values(Environment{"/cfg", "/home/u", "/cfg/dev.brisk.test/preferences.json"},
                      Environment{"/cfg", std::nullopt, "/cfg/dev.brisk.test/preferences.json"},
                      Environment{std::nullopt, "/home/u", "/home/u/.config/dev.brisk.test/preferences.json"},
                      Environment{"", "/home/u", "/home/u/.config/dev.brisk.test/preferences.json"},
                      Environment{"relative/cfg", "/home/u",
                                  "/home/u/.config/dev.brisk.test/preferences.json"},
                      Environment{std::nullopt, std::nullopt, std::nullopt},
                      Environment{"relative/cfg", std::nullopt, std::nullopt},
                      Environment{std::nullopt, "relative/home", std::nullopt},
                      Environment{"", "", std::nullopt}));

TEST(PluginsPreferencesLocationId, an_application_id_that_cannot_name_a_directory_is_rejected) {
  testing::ScopedEnvironment environment;
  environment.set("XDG_CONFIG_HOME", "/cfg");
  // The explicit length 9 keeps the NUL and what follows it. Built from the literal alone, the
  // string would stop at "dev", which is a usable directory name.
  for (const std::string& id :
       std::vector<std::string>{"", ".", "..", "dev/brisk", std::string("dev\0brisk", 9)}) {
    EXPECT_THROW(preferencesFile(id), std::invalid_argument) << id;
  }
}

TEST(PluginsPreferencesRegistration, touches_no_disk_and_the_store_appears_on_first_write) {
  testing::TemporaryDirectory directory;
  testing::ScopedEnvironment environment;
  environment.set("XDG_CONFIG_HOME", (directory.path() / "config").string());
  registerPlatform("dev.brisk.test");
  // Not even the parent directory exists yet, so the first setValue has to create both levels as
  // well as the file.
  EXPECT_FALSE(std::filesystem::exists(directory.path() / "config"));

  Preferences::instance().setValue("opened", true);
  EXPECT_TRUE(std::filesystem::exists(directory.path() / "config" / "dev.brisk.test" / "preferences.json"));
  // Drops the instance that writes into the temporary directory, so later tests in this process
  // cannot reach it.
  Preferences::setInstance(nullptr);
  EXPECT_THROW(Preferences::instance(), std::logic_error);
}

}  // namespace
}  // namespace brisk::plugins::preferences
