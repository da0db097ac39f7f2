#pragma once

#include <chrono>

#include "plugins/file_opening/file_opener.h"

namespace brisk::plugins::file_opening {

/// Opens through the XDG desktop portal's OpenURI (OpenFile with a file descriptor for local files,
/// OpenURI otherwise). When no portal can be reached it starts `xdg-open` (found on PATH) with the
/// path or URI as its one argument, without a shell, and does not wait for it.
class PortalFileOpener final : public FileOpener {
 public:
  /// `replyTimeout`: how long the portal may take to accept a call before it counts as absent.
  explicit PortalFileOpener(std::chrono::milliseconds replyTimeout = std::chrono::seconds(5));

  OpenOutcome openFile(const std::filesystem::path& file) override;
  OpenOutcome openUri(std::string_view uri) override;

 private:
  std::chrono::milliseconds _replyTimeout;
};

}  // namespace brisk::plugins::file_opening
