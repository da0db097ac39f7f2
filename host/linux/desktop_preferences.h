#pragma once

#include <optional>

#include "host/linux/settings_portal.h"

namespace brisk {

class BusThread;
class ViewTree;

/// The user's choices as a Linux desktop tells them, applied to a view tree on its UI thread: the colour
/// scheme and whether to animate from the settings portal and, on X11, whether to animate from XSETTINGS
/// as well. Motion is reduced when either says no animations.
class DesktopPreferences {
 public:
  /// Starts listening to the settings portal on `thread`. Destroy before the bus thread stops.
  DesktopPreferences(ViewTree& tree, BusThread& thread);
  DesktopPreferences(const DesktopPreferences&) = delete;
  DesktopPreferences& operator=(const DesktopPreferences&) = delete;

  /// What the XSETTINGS manager's Gtk/EnableAnimations says, nullopt when it says nothing. UI thread.
  void setXSettingsAnimations(std::optional<bool> animations);

 private:
  void apply();

  ViewTree& _tree;
  // UI thread only.
  PortalSettings _portal;
  std::optional<bool> _xsettingsAnimations;
  // Last, so that it stops telling before what it tells goes away.
  SettingsPortal _listener;
};

}  // namespace brisk
