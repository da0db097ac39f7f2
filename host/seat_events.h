#pragma once

#include <functional>

#include "host/window_accessibility.h"
#include "render/input.h"

namespace brisk {

/// What a window host's seat tells of the user's pointer and keyboard, whatever the window system.
struct SeatEvents {
  std::function<void(const PointerEvent&)> pointer;
  /// Every key press and release first, for screen readers: the seat's own handling of it (the key
  /// event, if the key makes one) waits for `deliver`, which the handler runs or drops.
  std::function<void(const DeviceKey&, std::function<void()> deliver)> offerKey;
  std::function<void(const KeyEvent&)> key;
  /// The window gained (true) or lost the keyboard focus: whether it is the active window.
  std::function<void(bool)> keyboardFocus;
};

}  // namespace brisk
