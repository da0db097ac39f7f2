#pragma once

#include <string_view>

namespace brisk::plugins::file_selection {

/// Installs this platform's FileSelector. Touches no disk and no bus.
void registerPlatform(std::string_view applicationId);

}  // namespace brisk::plugins::file_selection
