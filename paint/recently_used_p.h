#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace brisk {

/// The values for the few keys most recently asked for, newest first. A window paints the same few shapes
/// every frame, so what they cost to work out is spent once. Not for sharing between threads: keep one
/// per thread.
template <typename Key, typename Value, std::size_t Capacity>
class RecentlyUsed {
 public:
  /// The value kept for `key`, or `make(key)` kept in place of the oldest. The reference stays valid until
  /// the next call.
  template <typename Make>
  const Value& find(const Key& key, const Make& make) {
    const auto hit = std::find_if(_entries.begin(), _entries.end(),
                                  [&key](const Entry& entry) { return entry.key == key; });
    if (hit != _entries.end()) {
      std::rotate(_entries.begin(), hit, hit + 1);
    } else {
      if (_entries.size() == Capacity) _entries.pop_back();
      _entries.insert(_entries.begin(), Entry{key, make(key)});
    }
    return _entries.front().value;
  }

 private:
  struct Entry {
    Key key;
    Value value;
  };
  std::vector<Entry> _entries;
};

}  // namespace brisk
