/*
 * Makes a WorkspaceFileOpener the current FileOpener; the application id plays no part in it.
 */
#include "plugins/file_opening/register_platform.h"

#include "plugins/file_opening/apple/workspace_file_opener.h"

namespace brisk::plugins::file_opening {

void registerPlatform(std::string_view /*applicationId*/) {
  FileOpener::setInstance(std::make_unique<WorkspaceFileOpener>());
}

}  // namespace brisk::plugins::file_opening
