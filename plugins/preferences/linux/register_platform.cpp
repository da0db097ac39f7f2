/*
 * Works out the path before installing the store, so when that throws, the store installed earlier
 * stays in place.
 */
#include "plugins/preferences/register_platform.h"

#include "plugins/preferences/json_file_preferences.h"
#include "plugins/preferences/linux/config_location.h"

namespace brisk::plugins::preferences {

void registerPlatform(std::string_view applicationId) {
  Preferences::setInstance(std::make_unique<JsonFilePreferences>(preferencesFile(applicationId)));
}

}  // namespace brisk::plugins::preferences
