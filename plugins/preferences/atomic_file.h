#pragma once

#include <filesystem>
#include <string_view>

namespace brisk::plugins::preferences {

/// Replaces `path` with `contents` so that a crash at any point leaves either the old or the new file:
/// writes a temporary file in the same directory, syncs it, renames it over `path` and syncs the
/// directory. The file gets mode 0600; a missing directory is created with mode 0700 (parents too).
/// Throws std::runtime_error naming the file on failure.
void writeFileAtomically(const std::filesystem::path& path, std::string_view contents);

}  // namespace brisk::plugins::preferences
