#pragma once

#include <mutex>
#include <string>

#include "plugins/preferences/preferences.h"

namespace brisk::plugins::preferences {

/// Preferences kept in the user defaults system (NSUserDefaults), in the persistent domain named after
/// the application's identifier, so that they sit beside every other setting of the application.
///
/// Values map to property-list types: flags to booleans, whole numbers to integers, real numbers to
/// reals, strings to strings and lists to arrays of strings. Entries of other types, which other tools
/// may write into the domain, read as absent and are kept. Each change is handed to the defaults system
/// as a change of its one key, so that processes changing different keys keep each other's, and is
/// synchronised before the call returns; a change the system refuses is undone in memory and reported as
/// std::runtime_error naming the domain. Safe to use from several threads.
class UserDefaultsPreferences final : public Preferences {
 public:
  /// Touches nothing: the defaults system is first asked on first use. Throws std::invalid_argument
  /// when `domain` cannot name a domain (empty, ".", "..", or holding '/' or a NUL byte).
  explicit UserDefaultsPreferences(std::string domain);

  const std::string& domain() const { return _domain; }

  std::optional<PreferenceValue> value(std::string_view key) override;
  void setValue(std::string_view key, const PreferenceValue& value) override;
  void remove(std::string_view key) override;

 private:
  std::string _domain;
  // Makes each change and its undo whole within this process.
  std::mutex _mutex;
};

}  // namespace brisk::plugins::preferences
