/*
 * Records a variable's value before its first change and replays the records on destruction.
 */
#include "scoped_environment.h"

#include <cstdlib>

namespace brisk::testing {

ScopedEnvironment::~ScopedEnvironment() {
  for (const auto& [name, value] : _saved) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
}

void ScopedEnvironment::set(const std::string& name, const std::string& value) {
  remember(name);
  ::setenv(name.c_str(), value.c_str(), 1);
}

void ScopedEnvironment::unset(const std::string& name) {
  remember(name);
  ::unsetenv(name.c_str());
}

void ScopedEnvironment::remember(const std::string& name) {
  // Only the first record counts: if A was unset, setting it to 1 and then 2 keeps nullopt, so
  // destruction unsets it.
  if (_saved.contains(name)) return;
  const char* value = std::getenv(name.c_str());
  _saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace brisk::testing
