#pragma once

#include <cstdint>
#include <string_view>

namespace brisk {

/// Identifies a view among its siblings, so that a reordered child keeps its element and state.
class Key {
 public:
  constexpr Key() = default;
  constexpr explicit Key(std::int64_t value) : _value(value), _present(true) {}
  constexpr explicit Key(std::string_view name) : _value(hash(name)), _present(true) {}

  constexpr bool present() const { return _present; }
  constexpr bool operator==(const Key&) const = default;

 private:
  static constexpr std::int64_t hash(std::string_view text) {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a: cheap, and fine for telling siblings apart
    for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return static_cast<std::int64_t>(h);
  }

  std::int64_t _value = 0;
  bool _present = false;
};

}  // namespace brisk
