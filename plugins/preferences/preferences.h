#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace brisk::plugins::preferences {

/// A stored value: a flag, a whole number, a finite real number, a UTF-8 string or a list of them.
using PreferenceValue = std::variant<bool, std::int64_t, double, std::string, std::vector<std::string>>;

/// Persistent key–value store for the application's settings.
///
/// Keys are any valid UTF-8, NUL bytes included; keys that are not valid UTF-8 are rejected with
/// std::invalid_argument, as are string values that are not and non-finite doubles. Each change is on
/// disk when the call returns. Methods throw std::runtime_error when the store cannot be read or
/// written; the message is one line naming the file.
class Preferences {
 public:
  virtual ~Preferences() = default;

  /// The value stored under `key`, or nullopt when there is none or it is of a type this store does
  /// not hold (such entries are kept as they are).
  virtual std::optional<PreferenceValue> value(std::string_view key) = 0;
  virtual void setValue(std::string_view key, const PreferenceValue& value) = 0;
  /// Removes `key`; does nothing when it is absent.
  virtual void remove(std::string_view key) = 0;

  /// The value under `key` when it holds a T (one of PreferenceValue's types), else nullopt.
  template <class T>
  std::optional<T> valueAs(std::string_view key) {
    std::optional<PreferenceValue> stored = value(key);
    if (!stored || !std::holds_alternative<T>(*stored)) return std::nullopt;
    return std::get<T>(std::move(*stored));
  }

  /// The current implementation. Throws std::logic_error when none is installed.
  static Preferences& instance();
  static void setInstance(std::unique_ptr<Preferences> preferences);
};

}  // namespace brisk::plugins::preferences
