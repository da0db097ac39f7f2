/*
 * Passes what a seat reports to a view tree, sending keys through the accessibility object when
 * one is set, and keeps that object informed of the window's geometry.
 */
#include "host/linux/linux_window_host.h"

#include <utility>

#include "render/view_tree.h"

namespace brisk {

void LinuxWindowHost::setAccessibility(WindowAccessibility* accessibility) {
  _accessibility = accessibility;
  if (_accessibility != nullptr) _accessibility->setWindowGeometry(_geometry);
}

SeatEvents LinuxWindowHost::seatEventsFor(ViewTree& tree) {
  // The handlers refer to `tree` and this host, so both must outlive them. _accessibility is read
  // for each key, so a later setAccessibility() applies to handlers already given out.
  return {.pointer = [&tree](const PointerEvent& event) { tree.dispatchPointer(event); },
          .offerKey =
              [this](const DeviceKey& key, std::function<void()> deliver) {
                if (_accessibility == nullptr) return deliver();
                _accessibility->offerKey(key, std::move(deliver));
              },
          .key = [&tree](const KeyEvent& event) { tree.dispatchKey(event); },
          .keyboardFocus = [&tree](bool focused) { tree.setWindowActive(focused); }};
}

void LinuxWindowHost::setWindowGeometry(const WindowGeometry& geometry) {
  // Kept even with no one to tell, for setAccessibility() to pass on later.
  _geometry = geometry;
  if (_accessibility != nullptr) _accessibility->setWindowGeometry(geometry);
}

}  // namespace brisk
