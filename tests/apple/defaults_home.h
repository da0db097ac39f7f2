#pragma once

#include <filesystem>
#include <functional>
#include <optional>

namespace brisk::testing {

/// GNUstep keeps the user defaults under the home directory of the user's account, whatever HOME says,
/// and reads where from its configuration when the library loads, before main. So the test program runs
/// itself again as a child whose environment names a GNUstep configuration file (GNUSTEP_CONFIG_FILE)
/// that puts the defaults in a fresh temporary directory, and removes that directory when the child has
/// ended. Processes the child starts inherit the same defaults. On macOS `run` is called directly: tests
/// there use domains of their own and remove them.
int runWithTemporaryDefaults(char** argv, const std::function<int()>& run);

/// The temporary home of this run; nullopt on macOS.
std::optional<std::filesystem::path> temporaryDefaultsHome();

/// Writes a GNUstep configuration file at `file` that keeps the defaults in `directory`.
void writeDefaultsConfiguration(const std::filesystem::path& file, const std::filesystem::path& directory);

}  // namespace brisk::testing
