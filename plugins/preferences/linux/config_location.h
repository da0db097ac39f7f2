#pragma once

#include <filesystem>
#include <string_view>

namespace brisk::plugins::preferences {

/// `$XDG_CONFIG_HOME/<applicationId>/preferences.json`, with `$HOME/.config` standing in for an unset,
/// empty or relative XDG_CONFIG_HOME (relative values are ignored, as the XDG base-directory rules
/// say). Reads the environment only. Throws std::runtime_error when neither gives an absolute
/// directory, and std::invalid_argument when `applicationId` cannot be a directory name.
std::filesystem::path preferencesFile(std::string_view applicationId);

}  // namespace brisk::plugins::preferences
