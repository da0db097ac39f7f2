#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace brisk::testing {

/// The top-level entries of the property list in `file` that hold strings or booleans ("true", "false"),
/// read with Foundation; nullopt when the file is not a property list holding a dictionary.
std::optional<std::map<std::string, std::string>> propertyListEntries(const std::filesystem::path& file);

}  // namespace brisk::testing
