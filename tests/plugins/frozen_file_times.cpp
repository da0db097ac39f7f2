// Linked into a test program of its own: a file system whose clock stands still, as one timestamp tick
// looks to writes that fall within it. Every stat() and fstat() in the program reports the file times
// as 0, so that two writes of the same size leave the same device, inode, size and times behind.

#include <fcntl.h>
#include <sys/stat.h>

namespace {

void freezeTimes(struct stat* status) {
  status->st_atim = {};
  status->st_mtim = {};
  status->st_ctim = {};
}

}  // namespace

extern "C" int stat(const char* path, struct stat* status) noexcept {
  const int result = ::fstatat(AT_FDCWD, path, status, 0);
  if (result == 0) freezeTimes(status);
  return result;
}

extern "C" int fstat(int fd, struct stat* status) noexcept {
  const int result = ::fstatat(fd, "", status, AT_EMPTY_PATH);
  if (result == 0) freezeTimes(status);
  return result;
}
