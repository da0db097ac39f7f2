#pragma once

// A program started from a test or a measurement, watched from outside: its output, its exit, its clock.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brisk::testing {

/// One change to the environment a child starts with: set `name` to `value`, or unset it when `value` is
/// empty (std::nullopt).
using EnvironmentChange = std::pair<std::string, std::optional<std::string>>;

/// A child process with its stdout and stderr captured through pipes. Killed (SIGKILL) and reaped when this
/// goes away if it is still running.
class ChildProcess {
 public:
  /// Starts `program` (a path) with this process's environment changed by `environment`. Throws
  /// std::runtime_error when it cannot be started.
  ChildProcess(const std::string& program, const std::vector<EnvironmentChange>& environment);
  /// The same with arguments: `argv[0]` is the program's path.
  ChildProcess(const std::vector<std::string>& argv, const std::vector<EnvironmentChange>& environment);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  pid_t pid() const { return _pid; }
  /// When the process was started: read just before the fork.
  std::chrono::steady_clock::time_point startTime() const { return _startTime; }

  /// Waits up to `timeout` for the process to exit. Returns its exit status (128 + signal when a signal
  /// ended it), or std::nullopt when it is still running.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout);
  /// Whether the process has not exited yet.
  bool isRunning();

  /// What the process wrote to stdout so far.
  const std::string& standardOutput();
  /// What the process wrote to stderr so far.
  const std::string& standardError();

 private:
  void drainPipes();

  pid_t _pid = -1;
  std::optional<int> _exitStatus;
  std::chrono::steady_clock::time_point _startTime;
  int _stdoutFd = -1;
  int _stderrFd = -1;
  std::string _stdout;
  std::string _stderr;
};

}  // namespace brisk::testing
