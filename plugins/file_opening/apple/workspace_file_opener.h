#pragma once

#include "plugins/file_opening/file_opener.h"

namespace brisk::plugins::file_opening {

/// Opens files and URIs with the user's default application through NSWorkspace, which hands them to
/// Launch Services: no shell and no helper program are involved. It never shows a chooser, so it never
/// answers cancelled. A file:// URI must name this machine (no host, or "localhost").
class WorkspaceFileOpener final : public FileOpener {
 public:
  OpenOutcome openFile(const std::filesystem::path& file) override;
  OpenOutcome openUri(std::string_view uri) override;
};

}  // namespace brisk::plugins::file_opening
