/*
 * Makes a PanelFileSelector the current FileSelector; the application id plays no part in it.
 */
#include "plugins/file_selection/register_platform.h"

#include "plugins/file_selection/apple/panel_file_selector.h"

namespace brisk::plugins::file_selection {

void registerPlatform(std::string_view /*applicationId*/) {
  FileSelector::setInstance(std::make_unique<PanelFileSelector>());
}

}  // namespace brisk::plugins::file_selection
