#pragma once

#include <functional>
#include <optional>

#include "host/event_loop_host.h"
#include "host/seat_events.h"
#include "host/window_accessibility.h"
#include "host/window_geometry.h"

namespace brisk {

/// What the X11 and Wayland window hosts have in common beyond the event loop: whoever shows the window to
/// assistive technologies (the desktop session's screen-reader bridge) is offered every key before the view
/// tree takes it and is told where the window is, and what the window system itself says of the user's
/// choices is there for the session to apply. The hosts make none of that themselves: the desktop session
/// does, once, for whichever of them runs.
class LinuxWindowHost : public EventLoopHost {
 public:
  /// Offers every key to `accessibility` before the view tree takes it, and tells it where the window is,
  /// now and whenever that changes; null, as at first, sends keys straight to the tree. UI thread.
  void setAccessibility(WindowAccessibility* accessibility);

  /// Whether the window system says to animate (X11's XSETTINGS Gtk/EnableAnimations); nullopt when it
  /// says nothing, as Wayland never does.
  virtual std::optional<bool> windowSystemAnimations() const { return std::nullopt; }
  /// Called on the UI thread when windowSystemAnimations() may have changed.
  std::function<void()> onWindowSystemSettingsChanged;

 protected:
  using EventLoopHost::EventLoopHost;

  /// What the host's seat tells, handed to `tree`, keys by way of screen readers.
  SeatEvents seatEventsFor(ViewTree& tree);
  /// The window moved on screen or changed its scale.
  void setWindowGeometry(const WindowGeometry& geometry);
  void windowSystemSettingsChanged() const {
    if (onWindowSystemSettingsChanged) onWindowSystemSettingsChanged();
  }

 private:
  WindowAccessibility* _accessibility = nullptr;
  WindowGeometry _geometry;
};

}  // namespace brisk
