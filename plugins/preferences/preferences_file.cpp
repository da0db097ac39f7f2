#include "plugins/preferences/preferences_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "plugins/file_descriptor.h"

namespace brisk::plugins::preferences {
namespace {

/// As many links as the kernel follows in one lookup before it reports a loop.
constexpr int kMaxSymlinkHops = 40;

// Takes the error number as an argument because resolveSymlinks passes codes that do not come from
// errno.
[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, int error) {
  throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(error));
}

void requireRegularFile(const std::filesystem::path& path, const struct stat& status) {
  if (S_ISDIR(status.st_mode)) {
    throw std::runtime_error("preferences file " + path.string() +
                             " is a directory; move it away to save "
                             "preferences");
  }
  if (!S_ISREG(status.st_mode)) {
    throw std::runtime_error("preferences file " + path.string() + " is not a regular file");
  }
}

std::string utcTimestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  // gmtime_r fills this local value, whereas gmtime would share one static buffer between threads.
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace

std::filesystem::path resolveSymlinks(const std::filesystem::path& path) {
  std::filesystem::path current = path;
  for (int hop = 0; hop < kMaxSymlinkHops; ++hop) {
    std::error_code error;
    // A name that does not exist is not a link, so a dangling link resolves to the missing file it
    // points at, which a save can then create.
    if (!std::filesystem::is_symlink(current, error)) return current;
    const std::filesystem::path target = std::filesystem::read_symlink(current, error);
    if (error) fail("cannot follow the symbolic link", current, error.value());
    // A relative target counts from the link's own directory: /a/p.json leading to ../b/q.json
    // becomes /a/../b/q.json. The ".." is left for the kernel, which resolves it correctly even
    // when /a is itself a link.
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  // Names the starting path, as current is by now just some link within the chain.
  fail("cannot follow the symbolic links at", path, ELOOP);
}

std::optional<std::string> readContents(const std::filesystem::path& path) {
  // Non-blocking, so that a FIFO put in the file's place cannot stop the app before the check below.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.fd() < 0) {
    if (errno == ENOENT) return std::nullopt;
    fail("cannot read preferences file", path, errno);
  }
  struct stat status {};
  if (::fstat(fd.fd(), &status) != 0) fail("cannot read preferences file", path, errno);
  requireRegularFile(path, status);

  std::string contents;
  char chunk[16384];
  for (;;) {
    const ssize_t count = ::read(fd.fd(), chunk, sizeof chunk);
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      fail("cannot read preferences file", path, errno);
    }
    contents.append(chunk, static_cast<std::size_t>(count));
  }
  return contents;
}

void requireReplaceable(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    // Nothing to replace yet: the first save creates the file.
    if (errno == ENOENT) return;
    fail("cannot save preferences to", path, errno);
  }
  requireRegularFile(path, status);
  // The mode is checked as well as access(), which always grants a write to root.
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0) {
    throw std::runtime_error("preferences file " + path.string() +
                             " is read-only; make it writable to save preferences");
  }
}

std::filesystem::path moveAside(const std::filesystem::path& path) {
  std::filesystem::path aside = path.string() + ".corrupt-" + utcTimestamp();
  // A name taken within the same second gets "-2", then "-3" and so on, so earlier corrupt copies
  // are kept.
  for (int suffix = 2; std::filesystem::exists(aside); ++suffix) {
    aside = path.string() + ".corrupt-" + utcTimestamp() + "-" + std::to_string(suffix);
  }
  if (std::rename(path.c_str(), aside.c_str()) != 0) {
    throw std::runtime_error("preferences file " + path.string() +
                             " is corrupt and cannot be moved aside: " + std::strerror(errno));
  }
  return aside;
}

}  // namespace brisk::plugins::preferences
