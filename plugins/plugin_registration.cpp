/*
 * Runs the plug-in registrations one after the other and prints a line for each that throws.
 */
#include "plugins/plugin_registration.h"

#include <exception>

#include "plugins/console.h"

namespace brisk::plugins {

std::string registrationFailureLine(std::string_view id, std::string_view errorText,
                                    std::string_view manifestName) {
  std::string line = "`";
  line += id;
  line += "` threw an error: ";
  line += errorText;
  line += ". The app may not function as expected until you remove this plugin from ";
  line += manifestName;
  return line;
}

void registerAll(std::span<const PluginEntry> entries, std::string_view manifestName) {
  // The try block sits inside the loop so that one failing entry does not stop those after it;
  // catch (...) covers thrown values without a what().
  for (const PluginEntry& entry : entries) {
    try {
      entry.registerPlatform();
    } catch (const std::exception& error) {
      print(registrationFailureLine(entry.id, error.what(), manifestName));
    } catch (...) {
      print(registrationFailureLine(entry.id, kUnknownErrorText, manifestName));
    }
  }
}

}  // namespace brisk::plugins
