/*
 * Starts a child process that holds the write end of a pipe, and blocks in the constructor until
 * the child has written a line there or closed it; the destructor ends and reaps the child.
 */
#include "tests/support/ready_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace brisk::testing {

ReadyProcess::ReadyProcess(std::vector<std::string> argv) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("could not make a pipe for " + argv[0]);
  std::vector<char*> arguments;
  for (std::string& argument : argv) {
    if (const auto at = argument.find("{fd}"); at != std::string::npos) {
      argument.replace(at, 4, std::to_string(pipeEnds[1]));
    }
    arguments.push_back(argument.data());
  }
  arguments.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  const int spawned = posix_spawnp(&_pid, arguments[0], &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy has to go before the read loop: while it stays open, the loop would never
  // see end of file from a child that exits silently.
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    throw std::runtime_error("could not start " + argv[0]);
  }
  char c = 0;
  while (read(pipeEnds[0], &c, 1) == 1 && c != '\n') _readyLine += c;
  close(pipeEnds[0]);
  // A constructor that throws runs no destructor, so the child is ended and reaped here.
  if (_readyLine.empty()) {
    kill(_pid, SIGTERM);
    waitpid(_pid, nullptr, 0);
    throw std::runtime_error(argv[0] + " exited before it was ready");
  }
}

ReadyProcess::~ReadyProcess() {
  kill(_pid, SIGTERM);
  waitpid(_pid, nullptr, 0);
}

}  // namespace brisk::testing
