// brisk-scheme: prints the colour scheme derived from a seed colour.

#include <cstdlib>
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

}  // namespace

int main(int argc, char** argv) {
  using namespace brisk;
  const auto parsed = scheme_tool::parseCommandLine(std::span<const char* const>(argv + 1, argc - 1));
  if (const auto* error = std::get_if<scheme_tool::UsageError>(&parsed)) {
    std::cerr << "brisk-scheme: " << error->message << '\n';
    return kUsageErrorStatus;
  }
  const auto& request = std::get<scheme_tool::Request>(parsed);
  if (request.help) {
    std::cout << scheme_tool::kUsage;
    return EXIT_SUCCESS;
  }

  const color::ColorScheme scheme = color::schemeFromSeed(request.seed, request.options);
  if (request.json) {
    scheme_tool::printJson(std::cout, scheme);
  } else {
    scheme_tool::printTable(std::cout, scheme, terminalHasTruecolor());
  }
  return EXIT_SUCCESS;
}
