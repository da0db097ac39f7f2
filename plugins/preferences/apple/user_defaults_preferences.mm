#include "plugins/preferences/apple/user_defaults_preferences.h"

#import <Foundation/Foundation.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <thread>

#include "plugins/apple/autorelease.h"
#include "plugins/apple/ns_string.h"

namespace brisk::plugins::preferences {
namespace {

using apple::nsString;

// A defaults system that locks a domain while it writes it (GNUstep's) refuses to store while another
// process holds that lock, which it does for the moment a write takes; this many tries, this far apart,
// ride that out.
constexpr int kStoreAttempts = 40;
constexpr std::chrono::milliseconds kStoreRetryDelay{25};

bool isBoolean(NSNumber* number) {
  // Property lists keep booleans apart from integers, and Foundation reads them back as instances of
  // one private class, the class of every boolean NSNumber.
  return [number isKindOfClass:[[NSNumber numberWithBool:YES] class]];
}

std::optional<PreferenceValue> fromNumber(NSNumber* number) {
  if (isBoolean(number)) return static_cast<bool>([number boolValue]);
  const char* type = [number objCType];
  if (type == nullptr || type[0] == '\0' || type[1] != '\0') return std::nullopt;
  if (std::strcmp(type, @encode(double)) == 0 || std::strcmp(type, @encode(float)) == 0)
    return static_cast<double>([number doubleValue]);
  if (std::strchr("CSILQ", type[0]) != nullptr) {
    const unsigned long long value = [number unsignedLongLongValue];
    if (value > static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max()))
      return std::nullopt;
    return static_cast<std::int64_t>(value);
  }
  if (std::strchr("csilq", type[0]) != nullptr) return static_cast<std::int64_t>([number longLongValue]);
  return std::nullopt;
}

std::optional<PreferenceValue> fromObject(id object) {
  if ([object isKindOfClass:[NSNumber class]]) return fromNumber(object);
  if ([object isKindOfClass:[NSString class]]) {
    if (auto text = apple::utf8String(object)) return std::move(*text);
    return std::nullopt;
  }
  if ([object isKindOfClass:[NSArray class]]) {
    std::vector<std::string> items;
    for (id item in object) {
      if (![item isKindOfClass:[NSString class]]) return std::nullopt;
      auto text = apple::utf8String(item);
      if (!text) return std::nullopt;
      items.push_back(std::move(*text));
    }
    return items;
  }
  return std::nullopt;
}

id toObject(const PreferenceValue& value) {
  return std::visit(
      [](const auto& v) -> id {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) {
          return [NSNumber numberWithBool:v ? YES : NO];
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          return [NSNumber numberWithLongLong:v];
        } else if constexpr (std::is_same_v<T, double>) {
          if (!std::isfinite(v)) throw std::invalid_argument("preference value is not a finite number");
          return [NSNumber numberWithDouble:v];
        } else if constexpr (std::is_same_v<T, std::string>) {
          return nsString(v, "preference value");
        } else {
          NSMutableArray* items = [NSMutableArray arrayWithCapacity:v.size()];
          for (const std::string& item : v) [items addObject:nsString(item, "preference value")];
          return items;
        }
      },
      value);
}

/// The defaults object that changes `domain` one key at a time: the standard one for the application's own
/// domain (a suite may not be named after the application), a suite for any other.
NSUserDefaults* defaultsFor(NSString* domain) {
  NSString* own = [[NSBundle mainBundle] bundleIdentifier];
  if (own != nil && [own isEqualToString:domain]) return [NSUserDefaults standardUserDefaults];
  return apple::autoreleased([[NSUserDefaults alloc] initWithSuiteName:domain]);
}

/// The domain's values as stored now: synchronising first picks up what other processes have written
/// since this one last looked (macOS always answers with them; GNUstep needs the nudge).
NSDictionary* storedValues(NSUserDefaults* defaults, NSString* domain) {
  [defaults synchronize];
  return [defaults persistentDomainForName:domain];
}

/// Stores what changed in `defaults`; false when the defaults system still refuses after kStoreAttempts.
bool store(NSUserDefaults* defaults) {
  for (int attempt = 1; attempt < kStoreAttempts; ++attempt) {
    if ([defaults synchronize]) return true;
    std::this_thread::sleep_for(kStoreRetryDelay);
  }
  return [defaults synchronize];
}

/// Sets `key` of `domain` to `object`, or removes it when `object` is nil, and synchronises: that key
/// alone, so that what other processes write to other keys meanwhile stays. When the defaults system
/// refuses, the key is put back as it was, so that what this process reads matches what is stored.
void changeKey(const std::string& domain, NSString* key, id object) {
  NSString* name = nsString(domain, "application id");
  NSUserDefaults* defaults = defaultsFor(name);
  id before = [storedValues(defaults, name) objectForKey:key];
  if (object == nil && before == nil) return;
  if (object != nil) {
    [defaults setObject:object forKey:key];
  } else {
    [defaults removeObjectForKey:key];
  }
  if (store(defaults)) return;
  if (before != nil) {
    [defaults setObject:before forKey:key];
  } else {
    [defaults removeObjectForKey:key];
  }
  throw std::runtime_error("cannot save the preferences of " + domain + " in the user defaults");
}

}  // namespace

UserDefaultsPreferences::UserDefaultsPreferences(std::string domain) : _domain(std::move(domain)) {
  if (_domain.empty() || _domain == "." || _domain == ".." ||
      _domain.find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
    throw std::invalid_argument("application id \"" + _domain + "\" cannot name a defaults domain");
  }
}

std::optional<PreferenceValue> UserDefaultsPreferences::value(std::string_view key) {
  return apple::withAutoreleasePool([&] {
    NSString* name = nsString(key, "preference key");
    NSString* domain = nsString(_domain, "application id");
    std::lock_guard lock(_mutex);
    return fromObject([storedValues(defaultsFor(domain), domain) objectForKey:name]);
  });
}

void UserDefaultsPreferences::setValue(std::string_view key, const PreferenceValue& value) {
  apple::withAutoreleasePool([&] {
    NSString* name = nsString(key, "preference key");
    id object = toObject(value);
    std::lock_guard lock(_mutex);
    changeKey(_domain, name, object);
  });
}

void UserDefaultsPreferences::remove(std::string_view key) {
  apple::withAutoreleasePool([&] {
    NSString* name = nsString(key, "preference key");
    std::lock_guard lock(_mutex);
    changeKey(_domain, name, nil);
  });
}

}  // namespace brisk::plugins::preferences
