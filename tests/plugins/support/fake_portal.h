#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "testing/child_process.h"

namespace brisk::testing {

/// The fake desktop portal (tests/plugins/fake_portal) on the current session bus, answering as
/// `mode` says with `uris`. Ready to take calls once constructed.
class FakePortal {
 public:
  FakePortal(const std::filesystem::path& logFile, const std::string& mode,
             const std::vector<std::string>& uris = {});

  /// One line per call received: "<interface>.<method> <parameters>", where an OpenURI.OpenFile call
  /// shows the path of the descriptor it was passed instead.
  std::vector<std::string> calls() const;

  /// Waits for the portal to exit by itself (as it does in "vanish" mode).
  bool waitForExit() { return _process.waitForExit(std::chrono::seconds(10)).has_value(); }

 private:
  static std::vector<std::string> arguments(const std::filesystem::path& logFile, const std::string& mode,
                                            const std::vector<std::string>& uris);

  std::filesystem::path _logFile;
  ChildProcess _process;
};

}  // namespace brisk::testing
