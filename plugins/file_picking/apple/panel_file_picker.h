#pragma once

#include "plugins/file_picking/file_picker.h"

namespace brisk::plugins::file_picking {

/// Picks files with AppKit's open panel, on the main thread (a call from another thread waits for it).
/// The panel has no menu of file types: it enables a file when it matches any of the filters, by glob
/// pattern on its name or by content type for a MIME type, and always lets the user open folders to look
/// inside them.
class PanelFilePicker final : public FilePicker {
 public:
  std::optional<std::vector<std::filesystem::path>> pickFiles(const FilePickingOptions& options) override;
};

}  // namespace brisk::plugins::file_picking
