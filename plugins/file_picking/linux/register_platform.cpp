/*
 * Makes a PortalFilePicker with its default reply timeout the current FilePicker.
 */
#include "plugins/file_picking/register_platform.h"

#include "plugins/file_picking/linux/portal_file_picker.h"

namespace brisk::plugins::file_picking {

void registerPlatform(std::string_view /*applicationId*/) {
  FilePicker::setInstance(std::make_unique<PortalFilePicker>());
}

}  // namespace brisk::plugins::file_picking
