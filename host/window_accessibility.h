#pragma once

#include <cstdint>
#include <functional>

#include "host/window_geometry.h"

namespace brisk {

/// A key as the window system reports it, before it becomes a KeyEvent: what screen readers are offered.
struct DeviceKey {
  bool pressed = true;  ///< false on release
  /// The keysym the keyboard layout gives the key (X11's and XKB's numbering).
  std::uint32_t keysym = 0;
  /// The hardware keycode as X11 and XKB number it (the evdev code + 8).
  std::uint32_t keycode = 0;
  /// The modifiers held, as X11's mask: Shift 1, Lock 2, Control 4, Mod1 (Alt) 8, Mod2 (Num Lock) 16,
  /// Mod4 (Super) 64.
  std::uint32_t modifiers = 0;
  /// When it happened, in the window system's milliseconds.
  std::uint32_t timeMs = 0;
};

/// What a window host tells whoever shows its window to assistive technologies (a screen-reader bridge):
/// every key before the view tree sees it, which it may keep from the tree, as screen readers take their
/// commands that way; and where the window is on screen.
class WindowAccessibility {
 public:
  virtual ~WindowAccessibility() = default;
  /// Offers `key`: the host dispatches it to its view tree only through `deliver`, which runs on the UI
  /// thread, now or once decided, keys in the order they were offered, unless the key was consumed.
  virtual void offerKey(const DeviceKey& key, std::function<void()> deliver) = 0;
  virtual void setWindowGeometry(const WindowGeometry& geometry) = 0;
};

}  // namespace brisk
