/*
 * Checks the registrant that was generated for the project's own manifest, first as text and then
 * by running it. The text test compares the order of plug-ins in the manifest with their order in
 * the generated source. The other two prepare the environment variables, start capturing standard
 * output, call the registrant and then look at what was printed or which services are installed.
 * The environment has to be ready before the call, because the place for preferences is worked out
 * during registration.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "plugins/file_opening/file_opener.h"
#include "plugins/file_picking/file_picker.h"
#include "plugins/file_picking/linux/portal_file_picker.h"
#include "plugins/file_selection/file_selector.h"
#include "plugins/plugin_registrant.h"
#include "plugins/preferences/json_file_preferences.h"
#include "plugins/preferences/preferences.h"
#include "scoped_environment.h"
#include "stdout_capture.h"
#include "testing/temporary_directory.h"

namespace brisk::plugins {
namespace {

static_assert(!std::is_default_constructible_v<PluginRegistrant>, "the registrant is never instantiated");

TEST(PluginsRegistrant, the_manifest_lists_the_four_plugins_in_order_and_the_generated_code_follows_it) {
  const auto manifest = nlohmann::json::parse(testing::readFile(BRISK_SOURCE_DIR "/brisk.json"));
  const std::vector<std::string> expected{"file_picking", "file_selection", "file_opening", "preferences"};
  EXPECT_EQ(manifest.at("plugins").get<std::vector<std::string>>(), expected);

  const std::string generated = testing::readFile(BRISK_PLUGIN_REGISTRANT_SOURCE);
  std::size_t previous = 0;
  for (const std::string& id : expected) {
    // For preferences this looks for `{"preferences", [] { preferences::registerPlatform(`, which
    // ties the entry's name to the function it calls.
    const std::size_t position = generated.find("{\"" + id + "\", [] { " + id + "::registerPlatform(");
    ASSERT_NE(position, std::string::npos) << id;
    // Each entry must start after the one before it, so a swapped pair fails at the second of the
    // two.
    EXPECT_GT(position, previous) << id << " is out of order";
    previous = position;
  }
}

TEST(PluginsRegistrant, without_home_or_config_home_only_the_preferences_line_is_printed) {
  testing::ScopedEnvironment environment;
  environment.unset("HOME");
  environment.unset("XDG_CONFIG_HOME");
  testing::StdoutCapture capture;
  PluginRegistrant::register_();
  // The whole output is compared, so the other three plug-ins must have registered silently.
  EXPECT_EQ(
      capture.finish(),
      "`preferences` threw an error: no place for preferences: neither XDG_CONFIG_HOME nor HOME is an "
      "absolute path. The app may not function as expected until you remove this plugin from brisk.json\n");
}

TEST(PluginsRegistrant, with_a_config_home_all_four_services_are_installed_without_touching_the_disk) {
  testing::TemporaryDirectory directory;
  testing::ScopedEnvironment environment;
  // The directory is named but not created, which lets the last check notice any write.
  environment.set("XDG_CONFIG_HOME", (directory.path() / "config").string());
  testing::StdoutCapture capture;
  PluginRegistrant::register_();
  EXPECT_EQ(capture.finish(), "");

  EXPECT_NE(dynamic_cast<file_picking::PortalFilePicker*>(&file_picking::FilePicker::instance()), nullptr);
  EXPECT_NO_THROW(file_selection::FileSelector::instance());
  EXPECT_NO_THROW(file_opening::FileOpener::instance());
  auto* preferences = dynamic_cast<preferences::JsonFilePreferences*>(&preferences::Preferences::instance());
  ASSERT_NE(preferences, nullptr);
  // The subdirectory is the application ID, passed on by the generated code.
  EXPECT_EQ(preferences->file(), directory.path() / "config" / "dev.brisk.demo" / "preferences.json");
  // Registering only chooses the path; creating directories is left to a later write.
  EXPECT_FALSE(std::filesystem::exists(directory.path() / "config"));
}

}  // namespace
}  // namespace brisk::plugins
