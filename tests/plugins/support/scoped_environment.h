#pragma once

#include <map>
#include <optional>
#include <string>

namespace brisk::testing {

/// Sets and unsets environment variables for one test and restores them all when destroyed.
class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ~ScopedEnvironment();

  void set(const std::string& name, const std::string& value);
  void unset(const std::string& name);

 private:
  void remember(const std::string& name);

  std::map<std::string, std::optional<std::string>> _saved;
};

}  // namespace brisk::testing
