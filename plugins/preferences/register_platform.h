#pragma once

#include <string_view>

namespace brisk::plugins::preferences {

/// Resolves where this platform keeps the preferences of `applicationId` (from the environment alone)
/// and installs a store there that loads on first use. Touches no disk. Throws std::runtime_error when
/// there is no such place.
void registerPlatform(std::string_view applicationId);

}  // namespace brisk::plugins::preferences
