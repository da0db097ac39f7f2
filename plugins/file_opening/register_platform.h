#pragma once

#include <string_view>

namespace brisk::plugins::file_opening {

/// Installs this platform's FileOpener. Touches no disk and no bus.
void registerPlatform(std::string_view applicationId);

}  // namespace brisk::plugins::file_opening
