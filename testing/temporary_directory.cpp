/*
 * Ties a scratch directory to the lifetime of an object and offers helpers that read, write and
 * list files in it or elsewhere.
 */
#include "testing/temporary_directory.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace brisk::testing {

TemporaryDirectory::TemporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "brisk-test-XXXXXX").string();
  // mkdtemp fills in the X characters in place, so `pattern` holds the path only after this call.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  _path = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(_path, ignored);
}

std::string readFile(const std::filesystem::path& file) {
  // Binary mode here and in writeFile keeps the bytes as they are.
  std::ifstream stream(file, std::ios::binary);
  std::ostringstream contents;
  contents << stream.rdbuf();
  return contents.str();
}

std::vector<std::string> sortedNames(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  // directory_iterator promises no order; sorting lets tests compare against a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

void writeFile(const std::filesystem::path& file, const std::string& contents) {
  // Replaces earlier contents. The temporary stream closes at the end of the statement, so the
  // file can be read on return.
  std::ofstream(file, std::ios::binary) << contents;
}

}  // namespace brisk::testing
