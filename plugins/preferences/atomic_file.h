#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brisk::plugins::preferences {

/// The points a write passes, in order; tests stop a writer at one of them.
enum class AtomicWriteStep {
  /// The temporary file exists and is empty.
  temporaryCreated,
  /// The temporary file holds the contents, not yet synced.
  contentsWritten,
  /// The contents are on disk in the temporary file.
  contentsSynced,
  /// The temporary file has replaced the file; the directory is not yet synced.
  replaced,
};

using AtomicWriteObserver = std::function<void(AtomicWriteStep)>;

/// Replaces `path` with `contents` so that a crash at any point leaves either the old or the new file:
/// writes a temporary file in the same directory, syncs it, renames it over `path` and syncs the
/// directory. The file gets mode 0600; the directory must exist. `observer`, when set, is told each step
/// as it is reached. Throws std::runtime_error naming the file when the new contents could not be put in
/// place, after removing the temporary file. Once they are in place the write has happened: a directory
/// that cannot be synced then is returned as the reason, in one line (until the system writes the
/// directory out, a crash could still bring the old file back); nullopt when the directory was synced.
[[nodiscard]] std::optional<std::string> writeFileAtomically(const std::filesystem::path& path,
                                                             std::string_view contents,
                                                             const AtomicWriteObserver& observer = {});

/// Temporary files of writes to `path` that are in its directory now. Unless a write is under way (the
/// caller holds the lock all writers take), they are what killed writers left behind.
std::vector<std::filesystem::path> temporaryFilesOf(const std::filesystem::path& path);

/// Creates `directory` and missing parents with mode 0700. Throws std::runtime_error naming the one that
/// cannot be created.
void createPrivateDirectories(const std::filesystem::path& directory);

}  // namespace brisk::plugins::preferences
