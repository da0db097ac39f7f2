/*
 * Finds one resource in a single pass over the text, ranking each line's key by how closely it
 * matches and keeping the best value so far.
 */
#include "host/x11/x_resources.h"

namespace brisk::x11 {
namespace {

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<std::string> resourceValue(std::string_view resources, std::string_view component,
                                         std::string_view name) {
  const std::string exact = std::string(component) + "." + std::string(name);
  const std::string loose = std::string(component) + "*" + std::string(name);
  const std::string anyComponent = "*" + std::string(name);
  const std::string anyComponentDot = "*." + std::string(name);
  int best = 0;
  std::optional<std::string> value;
  while (!resources.empty()) {
    const auto end = resources.find('\n');
    const std::string_view line = resources.substr(0, end);
    // Moved on before the line is judged, so that skipping a line cannot stall the loop.
    resources = end == std::string_view::npos ? std::string_view() : resources.substr(end + 1);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || trimmed(line).starts_with('!')) continue;
    const std::string_view key = trimmed(line.substr(0, colon));
    const int rank = key == exact                                      ? 3
                     : key == loose                                    ? 2
                     : (key == anyComponent || key == anyComponentDot) ? 1
                                                                       : 0;
    // An equal rank replaces the value, a lower one does not. For Xft.dpi, the lines "Xft.dpi:
    // 96", "*dpi: 120" and "Xft.dpi: 144" rank 3, 1 and 3, and the result is "144".
    if (rank > 0 && rank >= best) {
      best = rank;
      value = std::string(trimmed(line.substr(colon + 1)));
    }
  }
  return value;
}

}  // namespace brisk::x11
