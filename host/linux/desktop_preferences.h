#pragma once

#include <optional>

#include "host/linux/settings_portal.h"

namespace brisk {

class BusThread;
class ViewTree;

/// The user's choices as a Linux desktop tells them, applied to a view tree on its UI thread: the colour
/// scheme and whether to animate from the settings portal and whether to animate from the window system
/// as well (X11's XSETTINGS). Motion is reduced when either says no animations.
class DesktopPreferences {
 public:
  /// Starts listening to the settings portal on `thread`. Destroy before the bus thread stops.
  DesktopPreferences(ViewTree& tree, BusThread& thread);
  DesktopPreferences(const DesktopPreferences&) = delete;
  DesktopPreferences& operator=(const DesktopPreferences&) = delete;

  /// Whether the window system says to animate, nullopt when it says nothing. UI thread.
  void setWindowSystemAnimations(std::optional<bool> animations);

 private:
  void apply();

  ViewTree& _tree;
  // UI thread only.
  PortalSettings _portal;
  std::optional<bool> _windowSystemAnimations;
  // Last, so that it stops telling before what it tells goes away.
  SettingsPortal _listener;
};

}  // namespace brisk
