#pragma once

#include <chrono>

#include "plugins/file_picking/file_picker.h"

namespace brisk::plugins::file_picking {

/// Picks files through the XDG desktop portal's FileChooser.OpenFile on the session bus, connecting
/// on each call.
class PortalFilePicker final : public FilePicker {
 public:
  /// `replyTimeout`: how long the portal may take to accept a call before it counts as absent.
  explicit PortalFilePicker(std::chrono::milliseconds replyTimeout = std::chrono::seconds(5));

  std::optional<std::vector<std::filesystem::path>> pickFiles(const FilePickingOptions& options) override;

 private:
  std::chrono::milliseconds _replyTimeout;
};

}  // namespace brisk::plugins::file_picking
