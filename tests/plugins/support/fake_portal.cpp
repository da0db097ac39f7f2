/*
 * Runs the fake portal as a child process and reads back the calls it logged. Construction blocks
 * until the child reports ready, so the object can be used at once.
 */
#include "fake_portal.h"

#include <sstream>
#include <stdexcept>

#include "testing/temporary_directory.h"

namespace brisk::testing {

FakePortal::FakePortal(const std::filesystem::path& logFile, const std::string& mode,
                       const std::vector<std::string>& uris)
    : _logFile(logFile), _process(arguments(logFile, mode, uris)) {
  // A timeout yields nullopt, which also compares unequal to "ready", so ten silent seconds and a
  // wrong first line both throw.
  if (_process.readLine(std::chrono::seconds(10)) != "ready")
    throw std::runtime_error("the fake portal did not start");
}

std::vector<std::string> FakePortal::calls() const {
  std::istringstream log(readFile(_logFile));
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> FakePortal::arguments(const std::filesystem::path& logFile, const std::string& mode,
                                               const std::vector<std::string>& uris) {
  std::vector<std::string> argv{BRISK_FAKE_PORTAL, "--log", logFile.string(), "--mode", mode};
  // Each URI gets its own flag: a and b become --uri a --uri b.
  for (const std::string& uri : uris) {
    argv.push_back("--uri");
    argv.push_back(uri);
  }
  return argv;
}

}  // namespace brisk::testing
