#pragma once

#include <filesystem>

#include "plugins/file_descriptor.h"

namespace brisk::plugins::preferences {

/// An exclusive flock(2) on a lock file, held from construction to destruction, by this object alone:
/// a second FileLock on the same file waits, in this process as in any other. The lock file is created
/// with mode 0600 when missing and never removed, since removing it would let two processes each lock a
/// file of their own.
class FileLock {
 public:
  /// Waits for the lock. Throws std::runtime_error naming the lock file when it cannot be opened or
  /// locked.
  explicit FileLock(const std::filesystem::path& lockFile);

 private:
  FileDescriptor _fd;
};

}  // namespace brisk::plugins::preferences
