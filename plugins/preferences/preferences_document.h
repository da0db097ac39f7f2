#pragma once

#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace brisk::plugins::preferences {

/// Arrays and objects nested deeper than this (the top-level object is level one) make a file corrupt.
/// The store writes two levels itself; the limit keeps reading and writing a hostile file cheap.
inline constexpr std::size_t kMaxNesting = 64;

/// Numbers beyond a double's range (such as 1e400) that a file may hold before it counts as corrupt.
/// Each one costs another pass over the file.
inline constexpr std::size_t kMaxOutOfRangeNumbers = 16;

/// The entries of a preferences file: one JSON object, key by key.
///
/// An entry whose value holds a number beyond a double's range cannot be held as JSON here; it is kept
/// as the text it had in the file, reads as absent and is written back unchanged.
class PreferencesDocument {
 public:
  /// The document in a file's contents, or nullopt when they are not exactly one JSON object in UTF-8,
  /// nest deeper than kMaxNesting or hold more than kMaxOutOfRangeNumbers numbers out of range.
  static std::optional<PreferencesDocument> parse(std::string_view text);

  /// The value stored under `key`; nullptr when there is none or it is kept as text.
  const nlohmann::json* find(const std::string& key) const;
  bool contains(const std::string& key) const;
  /// `value` must hold valid UTF-8 only; dump() throws otherwise.
  void set(const std::string& key, nlohmann::json value);
  void remove(const std::string& key);

  /// Compact JSON and a line end: indented output grows with the square of the nesting depth.
  std::string serialize() const;

 private:
  nlohmann::json _values = nlohmann::json::object();
  std::map<std::string, std::string> _keptAsText;
};

}  // namespace brisk::plugins::preferences
