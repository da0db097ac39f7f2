/*
 * Captures output by swapping descriptor 1, so writes that bypass stdio are caught too.
 */
#include "stdout_capture.h"

#include <unistd.h>

#include <stdexcept>

namespace brisk::testing {

StdoutCapture::StdoutCapture() {
  // Text buffered earlier must leave for the old target now, or it would land in the capture.
  std::fflush(stdout);
  _savedStdout = ::dup(STDOUT_FILENO);
  _capture = std::tmpfile();
  if (_savedStdout < 0 || _capture == nullptr) throw std::runtime_error("cannot capture standard output");
  ::dup2(::fileno(_capture), STDOUT_FILENO);
}

StdoutCapture::~StdoutCapture() {
  if (_capture != nullptr) finish();
}

std::string StdoutCapture::finish() {
  std::fflush(stdout);
  ::dup2(_savedStdout, STDOUT_FILENO);
  ::close(_savedStdout);
  std::string captured;
  std::rewind(_capture);
  char chunk[4096];
  while (std::size_t count = std::fread(chunk, 1, sizeof chunk, _capture)) captured.append(chunk, count);
  std::fclose(_capture);
  // Null marks the capture as finished, so the destructor does not restore again.
  _capture = nullptr;
  return captured;
}

}  // namespace brisk::testing
