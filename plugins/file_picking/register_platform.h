#pragma once

#include <string_view>

namespace brisk::plugins::file_picking {

/// Installs this platform's FilePicker. Touches no disk and no bus.
void registerPlatform(std::string_view applicationId);

}  // namespace brisk::plugins::file_picking
