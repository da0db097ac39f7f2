#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace brisk::plugins::preferences {

/// The file that symbolic links at `path` finally lead to (which need not exist), so that saving
/// replaces that file and leaves the links in place. Throws std::runtime_error on a loop of links.
std::filesystem::path resolveSymlinks(const std::filesystem::path& path);

/// The whole contents of `path`; nullopt when it does not exist. Throws std::runtime_error naming it when
/// it is a directory or something else that is not a regular file (a FIFO would block), or cannot be read.
std::optional<std::string> readContents(const std::filesystem::path& path);

/// Throws std::runtime_error naming `path` when it exists and may not be replaced: a directory, not a
/// regular file, or read-only (no write permission bit at all, or none for this process).
void requireReplaceable(const std::filesystem::path& path);

/// Renames a corrupt `path` to `<path>.corrupt-<UTC time>` beside it and returns the new name.
std::filesystem::path moveAside(const std::filesystem::path& path);

}  // namespace brisk::plugins::preferences
