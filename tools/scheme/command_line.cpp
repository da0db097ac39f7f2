/*
 * Turns the program's arguments into a Request, or into a UsageError for the first problem met.
 * parseCommandLine walks them once from left to right, splits off or fetches an option's value,
 * and hands the text to a parser for contrast, variant or seed. Those parsers answer nullopt for
 * bad text, and the loop words the message, passing what the user typed through quoted().
 */
#include "tools/scheme/command_line.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace brisk::scheme_tool {
namespace {

std::optional<color::Argb> parseHex(std::string_view digits) {
  color::Argb value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  // Stopping before the end counts as failure, so trailing characters are not silently dropped.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

bool isHexDigits(std::string_view text, std::size_t count) {
  return text.size() == count && text.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

/// Whatever strtod reads as a whole number in range: "+0.5", ".5" and "1e-400" (which underflows to 0)
/// included. The tool never sets a locale, so the decimal point is always '.'.
std::optional<double> parseContrast(std::string_view text) {
  // strtod needs a terminating null, which a string_view does not promise.
  const std::string terminated(text);
  char* end = nullptr;
  const double value = std::strtod(terminated.c_str(), &end);
  if (terminated.empty() || end != terminated.c_str() + terminated.size()) return std::nullopt;
  // The finite check also catches NaN, for which both range comparisons are false.
  if (!std::isfinite(value) || value < -1.0 || value > 1.0) return std::nullopt;
  return value;
}

/// `text` in single quotes, with control characters, non-ASCII bytes, backslashes and quotes escaped, so
/// that a line break or an escape sequence in an argument cannot reach the terminal.
std::string quoted(std::string_view text) {
  std::string result = "'";
  for (const char c : text) {
    // Plain char may be signed; as unsigned, a byte such as 0xC3 compares above 0x7f and prints as
    // two hex digits.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '\'') {
      result += '\\';
      result += c;
    } else if (c == '\n') {
      result += "\\n";
    } else if (c == '\t') {
      result += "\\t";
    } else if (byte < 0x20 || byte >= 0x7f) {
      // Room for the backslash, the x, two digits and the terminating null: the escape character
      // becomes \x1b.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      result += escaped;
    } else {
      result += c;
    }
  }
  return result + "'";
}

}  // namespace

const char* const kUsage =
    "usage: brisk-scheme SEED [--dark] [--contrast X] [--variant NAME] [--json]\n"
    "\n"
    "Prints the Material colour roles derived from a seed colour.\n"
    "\n"
    "  SEED            #RRGGBB, RRGGBB or 0xAARRGGBB\n"
    "  --dark          the dark scheme (default: light)\n"
    "  --contrast X    contrast level from -1 (reduced) to 1 (highest); default 0\n"
    "  --variant NAME  tonal-spot (default), neutral, vibrant, expressive, fidelity, content,\n"
    "                  monochrome, rainbow or fruit-salad\n"
    "  --json          one JSON object mapping each role to \"#RRGGBB\"\n"
    "  --help          this text\n";

std::optional<color::Argb> parseSeed(std::string_view text) {
  if (text.starts_with('#')) text.remove_prefix(1);
  // Six digits carry no alpha, so the colour is made opaque: 673AB7 becomes 0xff673ab7. The digit
  // check comes first, which is why the result of parseHex can be dereferenced unchecked.
  if (isHexDigits(text, 6)) return 0xff000000u | *parseHex(text);
  if ((text.starts_with("0x") || text.starts_with("0X")) && isHexDigits(text.substr(2), 8)) {
    return parseHex(text.substr(2));
  }
  return std::nullopt;
}

std::variant<Request, UsageError> parseCommandLine(std::span<const char* const> arguments) {
  Request request;
  bool haveSeed = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    std::string_view option = argument;
    std::optional<std::string_view> value;
    // Splits at the first equals sign, so "--contrast=0.5" gives the option "--contrast" and the
    // value "0.5". "--contrast=" gives an empty value, which still counts as given and is then
    // refused by parseContrast.
    if (const std::size_t equals = argument.find('=');
        argument.starts_with("--") && equals != argument.npos) {
      option = argument.substr(0, equals);
      value = argument.substr(equals + 1);
    }
    const bool takesValue = option == "--contrast" || option == "--variant";
    if (takesValue && !value) {
      if (i + 1 == arguments.size()) return UsageError{std::string(option) + " needs a value"};
      // The next argument is taken whatever it looks like, so in "--contrast -1" the -1 is a value
      // and not an unknown option. Advancing `i` keeps the loop from reading it again.
      value = arguments[++i];
    }
    const bool isFlag = option == "--help" || option == "--dark" || option == "--json";
    if (isFlag && value) return UsageError{std::string(option) + " takes no value, not " + quoted(argument)};

    if (option == "--help") {
      // Parsing goes on after --help, so a bad argument later in the line still ends in an error.
      request.help = true;
    } else if (option == "--dark") {
      request.options.dark = true;
    } else if (option == "--json") {
      request.json = true;
    } else if (option == "--contrast") {
      const std::optional<double> contrast = parseContrast(*value);
      if (!contrast) return UsageError{"contrast must be a number from -1 to 1, not " + quoted(*value)};
      request.options.contrast = *contrast;
    } else if (option == "--variant") {
      const std::optional<color::Variant> variant = color::variantFromName(*value);
      if (!variant) return UsageError{"unknown variant " + quoted(*value) + " (see --help)"};
      // Assigning replaces what an earlier use set, so of repeated options the last one counts; a
      // second seed is refused instead.
      request.options.variant = *variant;
    } else if (argument.starts_with('-')) {
      return UsageError{"unknown option " + quoted(argument) + " (see --help)"};
    } else if (haveSeed) {
      return UsageError{"unexpected argument " + quoted(argument) + ": give one seed colour"};
    } else {
      const std::optional<color::Argb> seed = parseSeed(argument);
      if (!seed)
        return UsageError{"not a colour: " + quoted(argument) + " (use #RRGGBB, RRGGBB or 0xAARRGGBB)"};
      request.seed = *seed;
      haveSeed = true;
    }
  }
  // Known only after the whole walk, since the seed may stand before, between or after the
  // options.
  if (!haveSeed && !request.help) return UsageError{"missing the seed colour (see --help)"};
  return request;
}

}  // namespace brisk::scheme_tool
