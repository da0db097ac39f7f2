#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brisk::plugins::file_picking {

/// One entry of the file type menu: files match when they match any pattern or MIME type.
struct FileTypeFilter {
  std::string label{};
  /// Glob patterns such as "*.txt" (case-sensitive).
  std::vector<std::string> patterns{};
  /// MIME types such as "image/png".
  std::vector<std::string> mimeTypes{};
};

struct FilePickingOptions {
  std::string title = "Open";
  bool multiple = false;
  /// Offered in order; the first is selected. Empty means any file.
  std::vector<FileTypeFilter> filters{};
};

/// Lets the user pick existing files with the system's file chooser.
class FilePicker {
 public:
  virtual ~FilePicker() = default;

  /// Shows the chooser and blocks the calling thread until the user answers. Returns the picked files
  /// (at least one; exactly one unless `options.multiple`), or nullopt when the user cancels. Throws
  /// std::invalid_argument for text that is not valid UTF-8 and std::runtime_error when the chooser
  /// cannot be shown or fails.
  virtual std::optional<std::vector<std::filesystem::path>> pickFiles(const FilePickingOptions& options) = 0;

  /// The current implementation. Throws std::logic_error when none is installed.
  static FilePicker& instance();
  static void setInstance(std::unique_ptr<FilePicker> picker);
};

}  // namespace brisk::plugins::file_picking
