/*
 * Puts the exception's whole text together before std::runtime_error is constructed, which keeps
 * it for what().
 */
#include "host/no_display_error.h"

#include <string>

namespace brisk {
namespace {

std::string message(std::string_view program, std::string_view waylandDisplay) {
  std::string text = "no display available (";
  // An empty name drops this clause, so the parenthesis opens directly with "set DISPLAY".
  if (!waylandDisplay.empty())
    text += "no Wayland compositor answers at " + std::string(waylandDisplay) + "; ";
  return text + "set DISPLAY, or run under Xvfb: xvfb-run -a " + std::string(program) + ")";
}

}  // namespace

NoDisplayError::NoDisplayError(std::string_view program, std::string_view waylandDisplay)
    : std::runtime_error(message(program, waylandDisplay)) {}

}  // namespace brisk
