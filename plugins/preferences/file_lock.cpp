/*
 * Opens the lock file, creating it if needed, then blocks until flock grants the exclusive lock,
 * which lasts as long as the descriptor stays open.
 */
#include "plugins/preferences/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace brisk::plugins::preferences {

FileLock::FileLock(const std::filesystem::path& lockFile)
    : _fd(::open(lockFile.c_str(), O_RDONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0600)) {
  if (_fd.fd() < 0) {
    throw std::runtime_error("cannot open lock file " + lockFile.string() + ": " + std::strerror(errno));
  }
  // A signal can interrupt the wait; EINTR just means asking again.
  while (::flock(_fd.fd(), LOCK_EX) != 0) {
    if (errno != EINTR) {
      throw std::runtime_error("cannot lock " + lockFile.string() + ": " + std::strerror(errno));
    }
  }
}

}  // namespace brisk::plugins::preferences
