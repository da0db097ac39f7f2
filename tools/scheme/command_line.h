#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "color/argb.h"
#include "color/dynamic_scheme.h"

namespace brisk::scheme_tool {

/// What the user asked for.
struct Request {
  color::Argb seed = 0;
  color::SchemeOptions options;
  bool json = false;
  bool help = false;
};

/// A one-line message naming the bad argument.
struct UsageError {
  std::string message;
};

/// The request in the arguments (program name excluded), or what is wrong with them.
std::variant<Request, UsageError> parseCommandLine(std::span<const char* const> arguments);

/// A seed written as #RRGGBB, RRGGBB or 0xAARRGGBB (hex digits in either case).
std::optional<color::Argb> parseSeed(std::string_view text);

/// The usage text printed by --help.
extern const char* const kUsage;

}  // namespace brisk::scheme_tool
