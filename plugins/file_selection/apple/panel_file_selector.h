#pragma once

#include "plugins/file_selection/file_selector.h"

namespace brisk::plugins::file_selection {

/// Chooses directories with AppKit's open panel and save locations with its save panel, on the main
/// thread (a call from another thread waits for it). The save panel itself asks before an existing file
/// is replaced.
class PanelFileSelector final : public FileSelector {
 public:
  std::optional<std::filesystem::path> chooseDirectory(const DirectoryOptions& options) override;
  std::optional<std::filesystem::path> chooseSaveLocation(const SaveOptions& options) override;
};

}  // namespace brisk::plugins::file_selection
