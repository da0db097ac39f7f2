#pragma once

#include <cstdio>
#include <string>

namespace brisk::testing {

/// Sends everything written to file descriptor 1 into a temporary file until finish().
class StdoutCapture {
 public:
  StdoutCapture();
  StdoutCapture(const StdoutCapture&) = delete;
  StdoutCapture& operator=(const StdoutCapture&) = delete;
  ~StdoutCapture();

  /// Restores standard output and returns the exact bytes written meanwhile.
  std::string finish();

 private:
  int _savedStdout = -1;
  std::FILE* _capture = nullptr;
};

}  // namespace brisk::testing
