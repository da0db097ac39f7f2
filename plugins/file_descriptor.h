#pragma once

#include <unistd.h>

#include <utility>

namespace brisk::plugins {

/// Owns a POSIX file descriptor and closes it when it goes away. A negative value owns nothing.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : _fd(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (_fd >= 0) ::close(_fd);
  }

  int fd() const { return _fd; }
  /// Closes now so that a failing close (lost write on some file systems) can be reported.
  int close() { return ::close(std::exchange(_fd, -1)); }

 private:
  int _fd;
};

}  // namespace brisk::plugins
