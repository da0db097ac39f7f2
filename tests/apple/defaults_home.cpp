/*
 * Runs a test program with its user defaults in a throwaway directory. Outside Apple platforms the
 * program is started a second time as a child, with the environment pointing at a fresh home; the
 * child enters the same function, finds the home set and does the real work. The parent waits,
 * deletes the home and passes on the result.
 */
#include "defaults_home.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace brisk::testing {
namespace {

constexpr const char* kHomeVariable = "BRISK_TEST_DEFAULTS_HOME";

}  // namespace

int runWithTemporaryDefaults(char** argv, const std::function<int()>& run) {
#ifdef __APPLE__
  (void)argv;
  return run();
#else
  // True in the child, which ends the recursion.
  if (temporaryDefaultsHome()) return run();

  std::string pattern = (std::filesystem::temp_directory_path() / "brisk-defaults-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary home");
  const std::filesystem::path home = pattern;
  const std::filesystem::path configuration = home / "GNUstep.conf";
  writeDefaultsConfiguration(configuration, home / "Defaults");
  ::setenv(kHomeVariable, home.c_str(), 1);
  ::setenv("GNUSTEP_CONFIG_FILE", configuration.c_str(), 1);
  ::setenv("HOME", home.c_str(), 1);

  int status = 0;
  const pid_t child = ::fork();
  if (child == 0) {
    ::execv("/proc/self/exe", argv);
    ::_exit(127);
  }
  // On Linux -1 reads as neither exited nor signalled, so a failed fork or wait returns 1.
  if (child < 0 || ::waitpid(child, &status, 0) != child) status = -1;
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Follows the shell's convention: SIGABRT, 6, becomes 134.
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 1;
#endif
}

std::optional<std::filesystem::path> temporaryDefaultsHome() {
  const char* home = std::getenv(kHomeVariable);
  if (home == nullptr || *home == '\0') return std::nullopt;
  return std::filesystem::path(home);
}

void writeDefaultsConfiguration(const std::filesystem::path& file, const std::filesystem::path& directory) {
  std::ofstream stream(file);
  stream << "GNUSTEP_USER_DEFAULTS_DIR=" << directory.string() << "\n";
  // Flushing here reveals a failed open as well as a failed write.
  if (!stream.flush()) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace brisk::testing
