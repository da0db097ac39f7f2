#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace brisk::testing {

/// A background server that writes one line to a file descriptor once it accepts clients (Xvfb's
/// -displayfd, dbus-daemon's --print-address). Stopped with SIGTERM when this goes away.
class ReadyProcess {
 public:
  /// Starts `argv`, replacing "{fd}" in any argument with the descriptor to report on, and waits for the
  /// line. Throws std::runtime_error when the process cannot start or exits without reporting.
  explicit ReadyProcess(std::vector<std::string> argv);
  ReadyProcess(const ReadyProcess&) = delete;
  ReadyProcess& operator=(const ReadyProcess&) = delete;
  ~ReadyProcess();

  /// What the process reported, without the newline.
  const std::string& readyLine() const { return _readyLine; }

 private:
  pid_t _pid = -1;
  std::string _readyLine;
};

}  // namespace brisk::testing
