/*
 * Starts a program with its standard output, and optionally its standard error, connected to a
 * pipe that the parent reads. Text read beyond the current line waits in a buffer shared by
 * readLine and readToEnd, so the two can be mixed without losing output. A flag records that the
 * child has been reaped, which tells the destructor whether it still has to stop it.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <utility>

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace brisk::plugins::testing {

ChildProcess::ChildProcess(const std::vector<std::string>& argv, CapturedOutput captured) {
  int pipeEnds[2];
  // Close-on-exec keeps both pipe ends out of the new program; the copies made by dup2 do not
  // inherit the flag and stay open.
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  if (captured == CapturedOutput::kStandardOutputAndError) {
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  }
  std::vector<char*> arguments;
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  // Returns the error number directly instead of setting errno.
  const int error = ::posix_spawnp(&_pid, arguments[0], &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  _output = pipeEnds[0];
  if (error != 0) {
    ::close(_output);
    // The destructor does not run when a constructor throws, hence the close by hand just before.
    throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
  }
}

ChildProcess::~ChildProcess() {
  // A reaped process ID may be reused by the system, so it must not be signalled.
  if (!_exited) {
    ::kill(_pid, SIGTERM);
    ::waitpid(_pid, nullptr, 0);
  }
  ::close(_output);
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The buffer comes first because one read can bring several lines: after "a\nb\n" the call
    // returns "a" and leaves "b\n" for the next.
    if (auto end = _buffered.find('\n'); end != std::string::npos) {
      std::string line = _buffered.substr(0, end);
      _buffered.erase(0, end + 1);
      return line;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd readable{_output, POLLIN, 0};
    // A timeout or an interrupting signal leads back to the deadline check.
    if (::poll(&readable, 1, static_cast<int>(left.count())) <= 0) continue;
    char chunk[256];
    const ssize_t count = ::read(_output, chunk, sizeof chunk);
    // At the end of output an unfinished line stays in the buffer, where readToEnd can still fetch
    // it.
    if (count <= 0) return std::nullopt;
    _buffered.append(chunk, static_cast<std::size_t>(count));
  }
}

// Blocks until every process holding the write end has closed it.
std::string ChildProcess::readToEnd() {
  std::string output = std::exchange(_buffered, {});
  char chunk[4096];
  for (ssize_t count; (count = ::read(_output, chunk, sizeof chunk)) > 0;) {
    output.append(chunk, static_cast<std::size_t>(count));
  }
  return output;
}

// Waits without a time limit and needs a child that has not been reaped yet. A child ended by a
// signal gives -1.
int ChildProcess::exitCode() {
  int status = 0;
  ::waitpid(_pid, &status, 0);
  _exited = true;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!_exited && std::chrono::steady_clock::now() < deadline) {
    // WNOHANG makes this return 0 while the child is running, and the loop then sleeps 10 ms
    // before asking again.
    if (::waitpid(_pid, nullptr, WNOHANG) == _pid) {
      _exited = true;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  return _exited;
}

}  // namespace brisk::plugins::testing
