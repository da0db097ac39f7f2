#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace brisk::plugins::testing {

enum class CapturedOutput { kStandardOutput, kStandardOutputAndError };

/// A program started with an argument vector (no shell), its standard output readable through a pipe.
/// The destructor kills it and waits for it.
class ChildProcess {
 public:
  /// Starts `argv[0]` (searched on PATH) with the current environment. Throws std::runtime_error.
  explicit ChildProcess(const std::vector<std::string>& argv,
                        CapturedOutput captured = CapturedOutput::kStandardOutput);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  /// The next line of its output without the line end, or nullopt when none comes within `timeout`.
  std::optional<std::string> readLine(std::chrono::milliseconds timeout);

  /// All the output still to come, up to the program's exit.
  std::string readToEnd();

  /// Waits for the program to exit and returns its exit code (-1 when a signal ended it).
  int exitCode();

  /// Waits until it exits; true when it did within `timeout`.
  bool waitForExit(std::chrono::milliseconds timeout);

 private:
  pid_t _pid = -1;
  int _output = -1;
  std::string _buffered;
  bool _exited = false;
};

}  // namespace brisk::plugins::testing
