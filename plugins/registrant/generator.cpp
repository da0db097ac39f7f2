// brisk-registrant-generator MANIFEST PLUGINS_DIRECTORY OUTPUT: writes the source of the plug-in
// registrant for the manifest, or prints one line naming the manifest and the field and exits 1. The build
// runs it before compiling the plug-in layer, so a bad manifest stops the build.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "plugins/registrant/manifest.h"
#include "plugins/registrant/registrant_source.h"

namespace {

using brisk::plugins::registrant::ManifestError;

constexpr int kUsageErrorStatus = 2;

std::string readManifest(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    throw ManifestError(file.string() + ": " + (error ? error.message() : "not a regular file"));
  }
  std::ifstream stream(file, std::ios::binary);
  if (!stream) throw ManifestError(file.string() + ": cannot read: " + std::strerror(errno));
  std::ostringstream contents;
  contents << stream.rdbuf();
  return contents.str();
}

/// Writes beside `file` and renames, so that an interrupted build never leaves half a source behind.
void writeSource(const std::filesystem::path& file, const std::string& source) {
  std::filesystem::create_directories(file.parent_path());
  const std::filesystem::path partial = file.string() + ".partial";
  {
    std::ofstream stream(partial, std::ios::binary | std::ios::trunc);
    stream << source;
    stream.close();
    if (!stream) throw std::runtime_error(partial.string() + ": cannot write: " + std::strerror(errno));
  }
  std::filesystem::rename(partial, file);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace brisk::plugins::registrant;
  if (argc != 4) {
    std::cerr << "usage: brisk-registrant-generator MANIFEST PLUGINS_DIRECTORY OUTPUT\n";
    return kUsageErrorStatus;
  }
  try {
    const std::filesystem::path manifestFile = argv[1];
    const Manifest manifest = parseManifest(readManifest(manifestFile), manifestFile);
    requirePackages(manifest, manifestFile, argv[2]);
    writeSource(argv[3], registrantSource(manifest, manifestFile.filename().string()));
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
