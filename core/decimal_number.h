#pragma once

#include <optional>
#include <string_view>

namespace brisk {

/// The number `text` spells in C's notation: an optional sign, digits with '.' as the decimal point, an
/// optional exponent ("96", "-1.5", "2.5e3"). Read the same whatever locale the process has set, for
/// numbers that other programs write (settings, command lines). nullopt when `text` is anything else,
/// has spaces around it, or lies beyond a double's range.
std::optional<double> parseDecimal(std::string_view text);

}  // namespace brisk
