/*
 * Makes a UserDefaultsPreferences the Preferences instance; the application identifier becomes its
 * domain, so an unusable one throws here.
 */
#include "plugins/preferences/register_platform.h"

#include "plugins/preferences/apple/user_defaults_preferences.h"

namespace brisk::plugins::preferences {

void registerPlatform(std::string_view applicationId) {
  Preferences::setInstance(std::make_unique<UserDefaultsPreferences>(std::string(applicationId)));
}

}  // namespace brisk::plugins::preferences
