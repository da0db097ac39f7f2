/*
 * Translates between node ids and D-Bus object paths, in both directions. The two agree on one
 * spelling per id, so a path that pathOf() would not produce is refused.
 */
#include "host/atspi/object_path.h"

#include <charconv>

namespace brisk::atspi {

std::string pathOf(SemanticsId id) {
  if (id == kApplicationId) return kRootPath;
  return std::string(kObjectsPath) + "/" + std::to_string(id);
}

std::optional<SemanticsId> idFromNodeName(std::string_view name) {
  if (name == "root") return kApplicationId;
  // Leading zeros would give one node many paths, and clients key their caches by path.
  if (name.empty() || name.front() == '0') return std::nullopt;
  SemanticsId id = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
  // Both checks are needed: a number too large for the id sets the error, while "12x" parses as 12
  // and only leaves the end short.
  if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
  return id;
}

std::optional<SemanticsId> idFromPath(std::string_view path) {
  const std::string_view objects = kObjectsPath;
  // The slash is checked separately, so that a longer sibling name with the same prefix is not
  // taken for this subtree.
  if (!path.starts_with(objects) || path.size() <= objects.size() || path[objects.size()] != '/')
    return std::nullopt;
  return idFromNodeName(path.substr(objects.size() + 1));
}

}  // namespace brisk::atspi
