/*
 * Builds the preferences path from the application id and the environment. The id is checked
 * before any variable is read, so a bad id is reported as such even when no directory can be
 * found.
 */
#include "plugins/preferences/linux/config_location.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace brisk::plugins::preferences {
namespace {

std::optional<std::filesystem::path> absoluteDirectoryFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // An empty value fails here too, since its first character is the terminating NUL.
  if (value == nullptr || value[0] != '/') return std::nullopt;
  return std::filesystem::path(value);
}

std::filesystem::path configHome() {
  if (auto configHome = absoluteDirectoryFromEnvironment("XDG_CONFIG_HOME")) return *configHome;
  if (auto home = absoluteDirectoryFromEnvironment("HOME")) return *home / ".config";
  throw std::runtime_error("no place for preferences: neither XDG_CONFIG_HOME nor HOME is an absolute path");
}

}  // namespace

std::filesystem::path preferencesFile(std::string_view applicationId) {
  // The id must stay one path component: a '/' would add levels and a NUL would end the path early
  // in a system call. The explicit length 2 keeps that NUL in the searched set.
  if (applicationId.empty() || applicationId == "." || applicationId == ".." ||
      applicationId.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
    throw std::invalid_argument("application id \"" + std::string(applicationId) +
                                "\" cannot name a directory");
  }
  return configHome() / applicationId / "preferences.json";
}

}  // namespace brisk::plugins::preferences
