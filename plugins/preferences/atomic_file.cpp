#include "plugins/preferences/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "plugins/file_descriptor.h"

namespace brisk::plugins::preferences {
namespace {

/// mkostemp's placeholder: six letters or digits.
constexpr std::string_view kTemporarySuffix = "XXXXXX";

[[noreturn]] void fail(std::string_view action, const std::filesystem::path& path, int error) {
  throw std::runtime_error("cannot " + std::string(action) + " " + path.string() + ": " +
                           std::strerror(error));
}

/// ".<name>." before the random part, so that temporary files are hidden and tell whose they are.
std::string temporaryPrefix(const std::filesystem::path& path) {
  return "." + path.filename().string() + ".";
}

void writeAll(int fd, std::string_view contents, const std::filesystem::path& path) {
  while (!contents.empty()) {
    ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      fail("write", path, errno);
    }
    // A write may accept only part of the data: if 4096 of 10000 bytes went out, the loop carries
    // on with the remaining 5904.
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
}

/// Syncs `directory`; the reason it could not be, in one line, or nullopt.
std::optional<std::string> syncDirectory(const std::filesystem::path& directory) {
  FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.fd() < 0) return "cannot open its directory: " + std::string(std::strerror(errno));
  if (::fsync(fd.fd()) != 0) return "cannot sync its directory: " + std::string(std::strerror(errno));
  return std::nullopt;
}

}  // namespace

void createPrivateDirectories(const std::filesystem::path& directory) {
  std::error_code ignored;
  if (directory.empty() || std::filesystem::is_directory(directory, ignored)) return;
  createPrivateDirectories(directory.parent_path());
  // Another process may create the directory after the check above, so EEXIST is not a failure.
  // Directories that already exist keep their mode.
  if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) fail("create directory", directory, errno);
}

std::optional<std::string> writeFileAtomically(const std::filesystem::path& path, std::string_view contents,
                                               const AtomicWriteObserver& observer) {
  const auto reached = [&observer](AtomicWriteStep step) {
    if (observer) observer(step);
  };
  const std::filesystem::path directory = path.parent_path();
  std::string temporaryName = (directory / (temporaryPrefix(path) + std::string(kTemporarySuffix))).string();
  FileDescriptor fd(::mkostemp(temporaryName.data(), O_CLOEXEC));
  if (fd.fd() < 0) fail("create a temporary file for", path, errno);
  const std::filesystem::path temporary = temporaryName;
  try {
    reached(AtomicWriteStep::temporaryCreated);
    if (::fchmod(fd.fd(), 0600) != 0) fail("set the mode of a temporary file for", path, errno);
    writeAll(fd.fd(), contents, path);
    reached(AtomicWriteStep::contentsWritten);
    if (::fsync(fd.fd()) != 0) fail("sync", path, errno);
    reached(AtomicWriteStep::contentsSynced);
    if (fd.close() != 0) fail("close", path, errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0) fail("replace", path, errno);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  reached(AtomicWriteStep::replaced);
  return syncDirectory(directory);
}

std::vector<std::filesystem::path> temporaryFilesOf(const std::filesystem::path& path) {
  const std::string prefix = temporaryPrefix(path);
  std::vector<std::filesystem::path> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), error)) {
    const std::string name = entry.path().filename().string();
    const std::string_view random = std::string_view(name).substr(std::min(prefix.size(), name.size()));
    // For "prefs.json", ".prefs.json.a1B2c3" matches, while ".prefs.json.lock" does not: four
    // characters follow the prefix instead of six.
    const bool isTemporary =
        name.starts_with(prefix) && random.size() == kTemporarySuffix.size() &&
        std::all_of(random.begin(), random.end(), [](char c) {
          return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        });
    if (isTemporary) found.push_back(entry.path());
  }
  return found;
}

}  // namespace brisk::plugins::preferences
