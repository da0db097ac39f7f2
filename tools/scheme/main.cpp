// brisk-scheme: prints the colour scheme derived from a seed colour.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <span>
#include <string_view>

#include "color/color_scheme.h"
#include "tools/scheme/command_line.h"
#include "tools/scheme/scheme_output.h"

namespace {

constexpr int kUsageErrorStatus = 2;

bool terminalHasTruecolor() {
  const char* colorterm = std::getenv("COLORTERM");
  if (colorterm == nullptr) return false;
  const std::string_view value = colorterm;
  return value == "truecolor" || value == "24bit";
}

/// Flushes standard output. A full disk, a closed descriptor or any other lost write is one line on
/// standard error and a failing status, so that scripts never take a cut-off scheme for a whole one.
/// errno is cleared before printing starts, so what it holds here is the lost write's error.
int finishOutput() {
  std::cout.flush();
  if (std::cout && std::fflush(stdout) == 0 && !std::ferror(stdout)) return EXIT_SUCCESS;
  const int error = errno;
  std::cerr << "brisk-scheme: cannot write to standard output: "
            << (error != 0 ? std::strerror(error) : "write error") << '\n';
  return EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace brisk;
  const auto parsed = scheme_tool::parseCommandLine(std::span<const char* const>(argv + 1, argc - 1));
  if (const auto* error = std::get_if<scheme_tool::UsageError>(&parsed)) {
    std::cerr << "brisk-scheme: " << error->message << '\n';
    return kUsageErrorStatus;
  }
  const auto& request = std::get<scheme_tool::Request>(parsed);
  errno = 0;
  if (request.help) {
    std::cout << scheme_tool::kUsage;
    return finishOutput();
  }

  const color::ColorScheme scheme = color::schemeFromSeed(request.seed, request.options);
  if (request.json) {
    scheme_tool::printJson(std::cout, scheme);
  } else {
    scheme_tool::printTable(std::cout, scheme, terminalHasTruecolor());
  }
  return finishOutput();
}
