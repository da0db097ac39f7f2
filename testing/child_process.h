#pragma once

// A program started from a test or a measurement, watched from outside: its output, its exit, its clock.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brisk::testing {

/// One change to the environment a child starts with: set `name` to `value`, or unset it when `value` is
/// empty (std::nullopt).
using EnvironmentChange = std::pair<std::string, std::optional<std::string>>;

/// Where one of a child's standard streams goes.
enum class Stream {
  /// Standard output or error: into a pipe of its own, read with standardOutput() or standardError().
  captured,
  /// Standard error only: into the same pipe as standard output, in the order written.
  withStandardOutput,
  /// The test's own: standard input, and servers that log for as long as they run and whose log nobody
  /// reads unless something fails.
  inherited,
  /// No descriptor at all, so that the next file the child opens takes its number.
  closed,
  /// /dev/full, where every write fails with ENOSPC.
  full,
  /// A pipe whose reading end is closed before the child starts: writes fail with EPIPE, or raise SIGPIPE.
  brokenPipe,
  /// Standard output or error: appended to ChildOptions::file, for a server's log that may outgrow a pipe
  /// long before anyone reads it.
  file,
};

/// How a child starts, beyond its arguments and environment.
struct ChildOptions {
  Stream input = Stream::inherited;
  Stream output = Stream::captured;
  Stream error = Stream::captured;
  /// A process group of its own, which stop() signals whole: helpers the child started go with it even
  /// when it ignores SIGTERM or has no chance to pass it on.
  bool ownProcessGroup = false;
  /// Where Stream::file goes; made when missing.
  std::filesystem::path file;
};

/// Whether `program` names an executable file on PATH, as ChildProcess looks it up.
bool isOnPath(const std::string& program);

/// A child process with its output captured through pipes. It cannot outlive the test: it gets SIGTERM
/// when the thread that started it ends, even by a crash or a kill (PR_SET_PDEATHSIG), and it is stopped
/// and reaped when this object goes away. SIGTERM first, so that a program that started helpers of its own
/// (the accessibility bus launcher and its bus) takes them with it; to its whole process group when it has
/// one of its own.
class ChildProcess {
 public:
  /// Starts `argv[0]` (a path, or a name looked up on PATH) with this process's environment changed by
  /// `environment`. Throws std::runtime_error when it cannot be started, std::invalid_argument when
  /// `options` route a stream where it cannot go (standard input captured or to a file, standard error
  /// joining an uncaptured standard output, a file without a path).
  explicit ChildProcess(const std::vector<std::string>& argv,
                        const std::vector<EnvironmentChange>& environment = {}, ChildOptions options = {});
  /// The same without arguments.
  ChildProcess(const std::string& program, const std::vector<EnvironmentChange>& environment);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  /// stop(), then closes the pipes.
  ~ChildProcess();

  pid_t pid() const { return _pid; }
  /// When the process was started: read just before the fork.
  std::chrono::steady_clock::time_point startTime() const { return _startTime; }

  /// Waits up to `timeout` for the process to exit. Returns its exit status (128 + signal when a signal
  /// ended it), or std::nullopt when it is still running.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout);
  /// Whether the process has not exited yet.
  bool isRunning();
  /// Asks the process to end (SIGTERM), waits up to `grace` for it, then kills it (SIGKILL); reaps it
  /// either way and returns its exit status as waitForExit() does.
  int stop(std::chrono::milliseconds grace = std::chrono::seconds(10));

  /// The next line of standard output without its line end, or std::nullopt when no whole line comes
  /// within `timeout` or the output ends first. Lines read here are taken out of standardOutput().
  std::optional<std::string> readLine(std::chrono::milliseconds timeout);

  /// What the process wrote to stdout so far (and not yet taken by readLine()).
  const std::string& standardOutput();
  /// What the process wrote to stderr so far; empty unless stderr is Stream::captured.
  const std::string& standardError();

 private:
  void drainPipes();

  pid_t _pid = -1;
  std::optional<int> _exitStatus;
  std::chrono::steady_clock::time_point _startTime;
  int _stdoutFd = -1;
  int _stderrFd = -1;
  bool _ownProcessGroup = false;
  std::string _stdout;
  std::string _stderr;
};

}  // namespace brisk::testing
