#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace brisk::testing {

/// A fresh directory under the system's temporary directory, removed with its contents at the end.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  ~TemporaryDirectory();

  const std::filesystem::path& path() const { return _path; }

 private:
  std::filesystem::path _path;
};

/// The whole contents of `file`; empty when it cannot be read.
std::string readFile(const std::filesystem::path& file);

/// The names of the entries in `directory`, sorted.
std::vector<std::string> sortedNames(const std::filesystem::path& directory);

void writeFile(const std::filesystem::path& file, const std::string& contents);

}  // namespace brisk::testing
