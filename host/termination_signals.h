#pragma once

namespace brisk {

/// SIGTERM, SIGINT and SIGHUP, turned from the end of the process into an event the loop reads: while
/// this exists, each of them is noted and makes fd() readable (a self-pipe, written from the handler),
/// so that the loop wakes, sees received() and ends the application through its normal shut-down. The
/// handlers that were installed before come back when this goes away. One may exist at a time.
class TerminationSignals {
 public:
  /// Throws std::runtime_error when no pipe can be made.
  TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;
  ~TerminationSignals();

  /// Readable once a signal has come; watch it for reading, never read it.
  int fd() const;
  /// Whether one of the signals has come since this was made.
  bool received() const;
};

}  // namespace brisk
