#include "core/decimal_number.h"

#include <locale>
#include <sstream>
#include <string>

namespace brisk {

// A stream in the classic locale rather than std::from_chars: the standard library Apple ships has no
// from_chars for floating point on the macOS versions this runs on. Its number parsing never looks at
// the C locale the host adopts from the environment.
std::optional<double> parseDecimal(std::string_view text) {
  std::istringstream stream{std::string(text)};
  stream.imbue(std::locale::classic());
  double value = 0;
  stream >> std::noskipws >> value;
  if (stream.fail() || stream.peek() != std::istringstream::traits_type::eof()) return std::nullopt;
  return value;
}

}  // namespace brisk
