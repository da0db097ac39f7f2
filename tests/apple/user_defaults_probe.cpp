// A second process for the preferences tests: user-defaults-probe DOMAIN COMMAND
//   write-table   writes every entry of the preference table
//   check-table   exits 0 when every entry reads back equal, else prints what differs and exits 1
//   set-flag KEY  sets KEY to true; a failure prints its message and exits 3
//   has KEY       prints "present" or "absent"
//   write-keys PREFIX COUNT   sets PREFIX-0 … PREFIX-<COUNT - 1> to their numbers, one by one

#include <cstdio>
#include <exception>
#include <string>

#include "plugins/preferences/apple/user_defaults_preferences.h"
#include "tests/plugins/support/preference_table.h"

using brisk::plugins::preferences::UserDefaultsPreferences;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: user-defaults-probe DOMAIN write-table|check-table|set-flag KEY|has KEY|"
                 "write-keys PREFIX COUNT\n");
    return 2;
  }
  UserDefaultsPreferences preferences(argv[1]);
  const std::string command = argv[2];
  try {
    if (command == "write-table") {
      for (const auto& [key, value] : brisk::testing::preferenceTable()) preferences.setValue(key, value);
      return 0;
    }
    if (command == "check-table") {
      int differences = 0;
      for (const auto& [key, value] : brisk::testing::preferenceTable()) {
        if (preferences.value(key) != value) {
          std::printf("differs: %s\n", key.c_str());
          ++differences;
        }
      }
      return differences == 0 ? 0 : 1;
    }
    if (command == "set-flag" && argc == 4) {
      preferences.setValue(argv[3], true);
      return 0;
    }
    if (command == "write-keys" && argc == 5) {
      const int count = std::stoi(argv[4]);
      for (int index = 0; index < count; ++index)
        preferences.setValue(std::string(argv[3]) + "-" + std::to_string(index), std::int64_t{index});
      return 0;
    }
    if (command == "has" && argc == 4) {
      std::printf("%s\n", preferences.value(argv[3]) ? "present" : "absent");
      return 0;
    }
  } catch (const std::exception& error) {
    std::printf("%s\n", error.what());
    return 3;
  }
  std::fprintf(stderr, "user-defaults-probe: unknown command %s\n", command.c_str());
  return 2;
}
