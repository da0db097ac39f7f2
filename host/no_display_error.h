#pragma once

#include <stdexcept>
#include <string_view>

namespace brisk {

/// Thrown when there is no display to open a window on. what() is one line for the user, starting
/// "no display available" and saying how to run under Xvfb. A program's main prints it and exits with
/// status 1:
///
///   try {
///     WindowHost host;
///     ...
///   } catch (const NoDisplayError& error) {
///     std::fprintf(stderr, "%s\n", error.what());
///     return 1;
///   }
class NoDisplayError : public std::runtime_error {
 public:
  /// `program` is the command the user ran, shown in the Xvfb hint. `waylandDisplay`, when not empty,
  /// names the WAYLAND_DISPLAY at which no compositor answered.
  explicit NoDisplayError(std::string_view program, std::string_view waylandDisplay = {});
};

}  // namespace brisk
