#include "host/linux/linux_window_host.h"

#include <utility>

namespace brisk {

void LinuxWindowHost::setAccessibility(WindowAccessibility* accessibility) {
  _accessibility = accessibility;
  if (_accessibility != nullptr) _accessibility->setWindowGeometry(_geometry);
}

void LinuxWindowHost::offerKey(const DeviceKey& key, std::function<void()> deliver) {
  if (_accessibility == nullptr) return deliver();
  _accessibility->offerKey(key, std::move(deliver));
}

void LinuxWindowHost::setWindowGeometry(const WindowGeometry& geometry) {
  _geometry = geometry;
  if (_accessibility != nullptr) _accessibility->setWindowGeometry(geometry);
}

}  // namespace brisk
