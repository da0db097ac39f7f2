/*
 * Catches the termination signals with a handler that sets a flag and writes a byte to a pipe,
 * which wakes a poll on the read end. The handler has no object to work on, so its state is global
 * and a second live instance is refused. Construction makes the pipe before it installs handlers,
 * and destruction undoes this in reverse.
 */
#include "host/termination_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "core/assert.h"

namespace brisk {
namespace {

constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};

// A signal handler may touch only these: a flag and a write(2).
volatile sig_atomic_t gReceived = 0;
int gPipe[2] = {-1, -1};
bool gInstalled = false;
std::array<struct sigaction, kSignals.size()> gPrevious{};

void noteSignal(int) {
  // write() may change errno, which the interrupted code could be about to read.
  const int savedErrno = errno;
  gReceived = 1;
  const char byte = 1;
  // A full pipe is readable already.
  [[maybe_unused]] const ssize_t written = write(gPipe[1], &byte, 1);
  errno = savedErrno;
}

bool makePipe() {
  if (pipe(gPipe) != 0) return false;
  for (const int fd : gPipe) {
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    // Non-blocking, so that a write to a full pipe fails at once instead of hanging the handler.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
  return true;
}

}  // namespace

TerminationSignals::TerminationSignals() {
  BRISK_ASSERT(!gInstalled, "Only one TerminationSignals may exist at a time. Destroy the first one.");
  if (!makePipe())
    throw std::runtime_error(std::string("could not make a pipe for signals: ") + std::strerror(errno));
  // Cleared before the handlers go in; afterwards it could wipe out a signal that had just come.
  gReceived = 0;
  gInstalled = true;
  struct sigaction action {};
  action.sa_handler = noteSignal;
  sigemptyset(&action.sa_mask);
  // Other threads' calls into libraries carry on; the loop's poll returns either way.
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &gPrevious[i]);
}

TerminationSignals::~TerminationSignals() {
  // Handlers are restored before the pipe closes, or a late signal would write to a closed
  // descriptor.
  for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &gPrevious[i], nullptr);
  close(gPipe[0]);
  close(gPipe[1]);
  gPipe[0] = gPipe[1] = -1;
  gInstalled = false;
}

int TerminationSignals::fd() const {
  return gPipe[0];
}

bool TerminationSignals::received() const {
  return gReceived != 0;
}

}  // namespace brisk
