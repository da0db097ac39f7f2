/*
 * Starts a program with its output streams tied to pipes and follows it by polling. The
 * constructor prepares the environment and arguments, spawns the child and keeps the non-blocking
 * read ends. Waiting alternates between isRunning and drainPipes, so a child that writes a lot is
 * not held up by a full pipe. isRunning reaps the child once and stores the status, which later
 * calls answer from.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace brisk::testing {
namespace {

// Works on a copy, so this process's environment stays as it is. Matching on "name=" keeps a
// change to PATH from removing PATHEXT, and removing before adding leaves a single entry.
std::vector<std::string> changedEnvironment(const std::vector<EnvironmentChange>& changes) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) entries.emplace_back(*entry);
  for (const auto& [name, value] : changes) {
    std::erase_if(entries, [&](const std::string& entry) { return entry.starts_with(name + "="); });
    if (value) entries.push_back(name + "=" + *value);
  }
  return entries;
}

// Ends at end of output or when nothing is waiting. The descriptor must be non-blocking, or the
// last read would hang.
void appendAvailable(int fd, std::string& text) {
  std::array<char, 4096> buffer;
  ssize_t count = 0;
  while ((count = read(fd, buffer.data(), buffer.size())) > 0) text.append(buffer.data(), count);
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<EnvironmentChange>& environment)
    : ChildProcess(std::vector<std::string>{program}, environment) {}

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const std::vector<EnvironmentChange>& environment) {
  const std::string& program = arguments.at(0);
  std::vector<std::string> entries = changedEnvironment(environment);
  std::vector<char*> envp;
  // These pointers lead into the strings, so the strings must stay unchanged until the spawn is
  // done.
  for (std::string& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> argumentCopies = arguments;
  std::vector<char*> argv;
  for (std::string& argument : argumentCopies) argv.push_back(argument.data());
  argv.push_back(nullptr);

  int out[2];
  int err[2];
  // Close-on-exec keeps the pipe ends themselves out of the child; the copies dup2 makes lack the
  // flag and survive.
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    throw std::runtime_error("could not make pipes for " + program);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  _startTime = std::chrono::steady_clock::now();
  const int spawned = posix_spawnp(&_pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // While this process held a write end, the read end would never report end of output.
  close(out[1]);
  close(err[1]);
  _stdoutFd = out[0];
  _stderrFd = err[0];
  // Read without blocking, so that polling for output never stalls a bounded wait.
  fcntl(_stdoutFd, F_SETFL, O_NONBLOCK);
  fcntl(_stderrFd, F_SETFL, O_NONBLOCK);
  // A throwing constructor runs no destructor, so the read ends are closed here. The spawn call
  // returns its error number directly.
  if (spawned != 0) {
    close(_stdoutFd);
    close(_stderrFd);
    throw std::runtime_error("could not start " + program + ": " + std::strerror(spawned));
  }
}

// Waiting after the kill reaps the child, so no zombie stays behind.
ChildProcess::~ChildProcess() {
  if (isRunning()) {
    kill(_pid, SIGKILL);
    waitpid(_pid, nullptr, 0);
  }
  close(_stdoutFd);
  close(_stderrFd);
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (isRunning() && std::chrono::steady_clock::now() < deadline) {
    drainPipes();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Picks up what was written between the last round and the exit.
  drainPipes();
  return _exitStatus;
}

bool ChildProcess::isRunning() {
  // Once reaped, the pid may be reused, so it is not queried again.
  if (_exitStatus) return false;
  int status = 0;
  if (waitpid(_pid, &status, WNOHANG) != _pid) return true;
  // Exit code 3 stays 3, while SIGKILL, signal 9, gives 137.
  _exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return false;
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
