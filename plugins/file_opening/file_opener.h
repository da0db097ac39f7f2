#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

namespace brisk::plugins::file_opening {

enum class OpenOutcome {
  /// Handed to the user's default application (or the desktop's opener); it may still be starting.
  opened,
  /// The user dismissed the application chooser.
  cancelled,
};

/// Opens files and URIs with the user's default application.
class FileOpener {
 public:
  virtual ~FileOpener() = default;

  /// Opens an existing local file. May block the calling thread while the desktop asks the user which
  /// application to use. Throws std::runtime_error, before starting anything, when `file` does not
  /// exist or cannot be opened, and when the desktop cannot open it.
  virtual OpenOutcome openFile(const std::filesystem::path& file) = 0;

  /// Opens a URI such as "https://…" or "mailto:…"; "file://" URIs go to openFile. Throws
  /// std::invalid_argument when `uri` has no scheme, is not valid UTF-8 or is a file URI whose host is
  /// neither empty nor "localhost", std::runtime_error when the desktop cannot open it.
  virtual OpenOutcome openUri(std::string_view uri) = 0;

  /// The current implementation. Throws std::logic_error when none is installed.
  static FileOpener& instance();
  static void setInstance(std::unique_ptr<FileOpener> opener);
};

}  // namespace brisk::plugins::file_opening
