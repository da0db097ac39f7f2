#include "plugins/preferences/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "plugins/file_descriptor.h"

namespace brisk::plugins::preferences {
namespace {

[[noreturn]] void fail(std::string_view action, const std::filesystem::path& path, int error) {
  throw std::runtime_error("cannot " + std::string(action) + " " + path.string() + ": " +
                           std::strerror(error));
}

void createDirectories(const std::filesystem::path& directory) {
  std::error_code ignored;
  if (directory.empty() || std::filesystem::is_directory(directory, ignored)) return;
  createDirectories(directory.parent_path());
  if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) fail("create directory", directory, errno);
}

void writeAll(int fd, std::string_view contents, const std::filesystem::path& path) {
  while (!contents.empty()) {
    ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      fail("write", path, errno);
    }
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
}

void syncDirectory(const std::filesystem::path& directory) {
  FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.fd() < 0) fail("open directory", directory, errno);
  if (::fsync(fd.fd()) != 0) fail("sync directory", directory, errno);
}

}  // namespace

void writeFileAtomically(const std::filesystem::path& path, std::string_view contents) {
  const std::filesystem::path directory = path.parent_path();
  createDirectories(directory);

  std::string temporaryName = (directory / ("." + path.filename().string() + ".XXXXXX")).string();
  FileDescriptor fd(::mkostemp(temporaryName.data(), O_CLOEXEC));
  if (fd.fd() < 0) fail("create a temporary file for", path, errno);
  const std::filesystem::path temporary = temporaryName;
  try {
    if (::fchmod(fd.fd(), 0600) != 0) fail("set the mode of", temporary, errno);
    writeAll(fd.fd(), contents, temporary);
    if (::fsync(fd.fd()) != 0) fail("sync", temporary, errno);
    if (fd.close() != 0) fail("close", temporary, errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0) fail("replace", path, errno);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  syncDirectory(directory);
}

}  // namespace brisk::plugins::preferences
