#include "testing/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace brisk::testing {
namespace {

std::vector<std::string> changedEnvironment(const std::vector<EnvironmentChange>& changes) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) entries.emplace_back(*entry);
  for (const auto& change : changes) {
    // Not a structured binding: clang 14 refuses to capture one in a lambda.
    const std::string prefix = change.first + "=";
    std::erase_if(entries, [&](const std::string& entry) { return entry.starts_with(prefix); });
    if (change.second) entries.push_back(prefix + *change.second);
  }
  return entries;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (std::string& string : strings) result.push_back(string.data());
  result.push_back(nullptr);
  return result;
}

void appendAvailable(int fd, std::string& text) {
  if (fd < 0) return;
  std::array<char, 4096> buffer;
  ssize_t count = 0;
  while ((count = read(fd, buffer.data(), buffer.size())) > 0) text.append(buffer.data(), count);
}

/// What a standard stream of the child becomes: a copy of `fd`, or nothing at all.
struct StreamSource {
  int fd = -1;
  bool close = false;
};

struct Pipe {
  int read = -1;
  int write = -1;

  Pipe() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    read = ends[0];
    write = ends[1];
  }
  void closeRead() { closeEnd(read); }
  void closeWrite() { closeEnd(write); }
  static void closeEnd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

}  // namespace

bool isOnPath(const std::string& program) {
  const char* variable = getenv("PATH");
  std::istringstream entries(variable != nullptr ? variable : "");
  std::string directory;
  while (std::getline(entries, directory, ':')) {
    // An empty entry is the working directory.
    const std::filesystem::path candidate =
        std::filesystem::path(directory.empty() ? "." : directory) / program;
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error) && access(candidate.c_str(), X_OK) == 0)
      return true;
  }
  return false;
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<EnvironmentChange>& environment)
    : ChildProcess(std::vector<std::string>{program}, environment) {}

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<EnvironmentChange>& environment, ChildOptions options)
    : _ownProcessGroup(options.ownProcessGroup) {
  const std::string& program = argv.at(0);
  const bool toFile = options.output == Stream::file || options.error == Stream::file;
  if (options.input == Stream::captured || options.input == Stream::withStandardOutput ||
      options.input == Stream::file || options.output == Stream::withStandardOutput ||
      (options.error == Stream::withStandardOutput && options.output != Stream::captured) ||
      (toFile && options.file.empty()))
    throw std::invalid_argument("no such routing of a standard stream");
  // Everything the child needs is made before the fork: between fork and exec only async-signal-safe
  // calls are allowed, as another thread may hold the allocator's lock.
  std::vector<std::string> entries = changedEnvironment(environment);
  std::vector<char*> envp = pointers(entries);
  std::vector<std::string> arguments = argv;
  std::vector<char*> argp = pointers(arguments);
  std::optional<Pipe> out;
  std::optional<Pipe> err;
  // Descriptors the parent closes once the child has its copies.
  std::vector<int> lent;
  const std::array<Stream, 3> streams{options.input, options.output, options.error};
  std::array<StreamSource, 3> sources;
  for (int target = 0; target < 3; ++target) {
    switch (streams[target]) {
      case Stream::captured:
        (target == STDOUT_FILENO ? out : err).emplace();
        sources[target].fd = (target == STDOUT_FILENO ? out : err)->write;
        break;
      case Stream::withStandardOutput:  // standard error: set below, once standard output has its pipe
      case Stream::inherited:
        break;
      case Stream::closed:
        sources[target].close = true;
        break;
      case Stream::full:
        sources[target].fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
        if (sources[target].fd < 0)
          throw std::runtime_error(std::string("/dev/full: ") + std::strerror(errno));
        lent.push_back(sources[target].fd);
        break;
      case Stream::brokenPipe: {
        Pipe broken;
        broken.closeRead();  // the reader is gone before the child writes anything
        sources[target].fd = broken.write;
        lent.push_back(broken.write);
        break;
      }
      case Stream::file:
        sources[target].fd = open(options.file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (sources[target].fd < 0)
          throw std::runtime_error(options.file.string() + ": " + std::strerror(errno));
        lent.push_back(sources[target].fd);
        break;
    }
  }
  if (options.error == Stream::withStandardOutput) sources[STDERR_FILENO].fd = out->write;
  Pipe execStatus;  // carries errno when exec fails; closed unread by a successful exec
  const pid_t parent = getpid();

  _startTime = std::chrono::steady_clock::now();
  _pid = fork();
  if (_pid == 0) {
    // A test that crashes or is killed by CTest's timeout cannot run its destructors: the child goes with
    // it. Checked after the call, as the parent may have gone before it.
    if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent) _exit(127);
    if (options.ownProcessGroup) setpgid(0, 0);
    // Every copy before any close: a source never has a standard stream's number while the test's own
    // streams are open.
    for (int target = 0; target < 3; ++target) {
      if (sources[target].fd >= 0) dup2(sources[target].fd, target);
    }
    for (int target = 0; target < 3; ++target) {
      if (sources[target].close) close(target);
    }
    execvpe(argp[0], argp.data(), envp.data());
    const int error = errno;
    (void)!write(execStatus.write, &error, sizeof error);
    _exit(127);
  }
  const int forkError = errno;
  for (const int fd : lent) close(fd);
  if (out) out->closeWrite();
  if (err) err->closeWrite();
  execStatus.closeWrite();
  _stdoutFd = out ? out->read : -1;
  _stderrFd = err ? err->read : -1;
  if (_pid < 0) {
    execStatus.closeRead();
    Pipe::closeEnd(_stdoutFd);
    Pipe::closeEnd(_stderrFd);
    throw std::runtime_error("could not start " + program + ": " + std::strerror(forkError));
  }
  int execError = 0;
  ssize_t got = 0;
  do {
    got = read(execStatus.read, &execError, sizeof execError);
  } while (got < 0 && errno == EINTR);
  execStatus.closeRead();
  if (got == sizeof execError) {
    waitpid(_pid, nullptr, 0);
    Pipe::closeEnd(_stdoutFd);
    Pipe::closeEnd(_stderrFd);
    throw std::runtime_error("could not start " + program + ": " + std::strerror(execError));
  }
  // Read without blocking, so that polling for output never stalls a bounded wait.
  if (_stdoutFd >= 0) fcntl(_stdoutFd, F_SETFL, O_NONBLOCK);
  if (_stderrFd >= 0) fcntl(_stderrFd, F_SETFL, O_NONBLOCK);
}

ChildProcess::~ChildProcess() {
  stop();
  Pipe::closeEnd(_stdoutFd);
  Pipe::closeEnd(_stderrFd);
}

int ChildProcess::stop(std::chrono::milliseconds grace) {
  if (isRunning()) {
    const pid_t target = _ownProcessGroup ? -_pid : _pid;
    kill(target, SIGTERM);
    if (!waitForExit(grace)) {
      kill(target, SIGKILL);
      int status = 0;
      waitpid(_pid, &status, 0);
      _exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
  }
  drainPipes();
  return *_exitStatus;
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (isRunning() && std::chrono::steady_clock::now() < deadline) {
    drainPipes();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  drainPipes();
  return _exitStatus;
}

bool ChildProcess::isRunning() {
  if (_exitStatus) return false;
  int status = 0;
  if (waitpid(_pid, &status, WNOHANG) != _pid) return true;
  _exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return false;
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    appendAvailable(_stdoutFd, _stdout);
    if (const auto end = _stdout.find('\n'); end != std::string::npos) {
      std::string line = _stdout.substr(0, end);
      _stdout.erase(0, end + 1);
      return line;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd readable{_stdoutFd, POLLIN, 0};
    const int ready = poll(&readable, 1, static_cast<int>(left.count()));
    // Readable with nothing to read: the output has ended without a whole line.
    if (ready > 0 && (readable.revents & POLLHUP) != 0 && (readable.revents & POLLIN) == 0) {
      return std::nullopt;
    }
  }
}

const std::string& ChildProcess::standardOutput() {
  drainPipes();
  return _stdout;
}

const std::string& ChildProcess::standardError() {
  drainPipes();
  return _stderr;
}

void ChildProcess::drainPipes() {
  appendAvailable(_stdoutFd, _stdout);
  appendAvailable(_stderrFd, _stderr);
}

}  // namespace brisk::testing
