#pragma once

#include <chrono>

#include "plugins/file_selection/file_selector.h"

namespace brisk::plugins::file_selection {

/// Chooses directories (FileChooser.OpenFile with "directory") and save locations
/// (FileChooser.SaveFile) through the XDG desktop portal, connecting on each call.
class PortalFileSelector final : public FileSelector {
 public:
  /// `replyTimeout`: how long the portal may take to accept a call before it counts as absent.
  explicit PortalFileSelector(std::chrono::milliseconds replyTimeout = std::chrono::seconds(5));

  std::optional<std::filesystem::path> chooseDirectory(const DirectoryOptions& options) override;
  std::optional<std::filesystem::path> chooseSaveLocation(const SaveOptions& options) override;

 private:
  std::chrono::milliseconds _replyTimeout;
};

}  // namespace brisk::plugins::file_selection
