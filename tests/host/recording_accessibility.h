#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "host/window_accessibility.h"

namespace brisk::testing {

/// Stands where the desktop session's screen-reader bridge would: records every key a window host offers
/// and where it says its window is, and keeps the keys from the tree while `consume` holds.
class RecordingAccessibility final : public WindowAccessibility {
 public:
  void offerKey(const DeviceKey& key, std::function<void()> deliver) override {
    offered.push_back(key);
    if (!consume) deliver();
  }
  void setWindowGeometry(const WindowGeometry& told) override { geometry = told; }

  bool consume = false;
  std::vector<DeviceKey> offered;
  std::optional<WindowGeometry> geometry;
};

}  // namespace brisk::testing
