/*
 * Makes a PanelFilePicker the current FilePicker; the application id plays no part in it.
 */
#include "plugins/file_picking/register_platform.h"

#include "plugins/file_picking/apple/panel_file_picker.h"

namespace brisk::plugins::file_picking {

void registerPlatform(std::string_view /*applicationId*/) {
  FilePicker::setInstance(std::make_unique<PanelFilePicker>());
}

}  // namespace brisk::plugins::file_picking
