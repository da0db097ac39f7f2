#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace brisk::plugins::file_selection {

struct DirectoryOptions {
  std::string title = "Choose Folder";
};

struct SaveOptions {
  std::string title = "Save";
  /// File name offered to the user, without directories (no '/'); empty offers none.
  std::string suggestedName{};
};

/// Lets the user choose a directory, or a place to save a file, with the system's file chooser.
class FileSelector {
 public:
  virtual ~FileSelector() = default;

  /// Shows the chooser and blocks the calling thread until the user answers. Returns the chosen
  /// directory, or nullopt when the user cancels. Throws std::invalid_argument for text that is not
  /// valid UTF-8 and std::runtime_error when the chooser cannot be shown or fails.
  virtual std::optional<std::filesystem::path> chooseDirectory(const DirectoryOptions& options) = 0;

  /// Like chooseDirectory, for the path a new file should be saved at (the file need not exist).
  /// Throws std::invalid_argument when `options.suggestedName` is not a plain file name.
  virtual std::optional<std::filesystem::path> chooseSaveLocation(const SaveOptions& options) = 0;

  /// The current implementation. Throws std::logic_error when none is installed.
  static FileSelector& instance();
  static void setInstance(std::unique_ptr<FileSelector> selector);
};

}  // namespace brisk::plugins::file_selection
