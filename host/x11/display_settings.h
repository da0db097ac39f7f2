#pragma once

#include <xcb/xcb.h>

#include <optional>
#include <string>

#include "host/x11/xsettings.h"

namespace brisk::x11 {

class Connection;

/// What the desktop says about the screen, followed live: the XSETTINGS manager's settings when one runs
/// (its selection _XSETTINGS_S<screen>), and the X resources on the root window (RESOURCE_MANAGER, which
/// xrdb writes). The pixel ratio comes from the manager's Xft/DPI, else from the Xft.dpi resource, else
/// it is 1.
class DisplaySettings {
 public:
  /// Reads both, and from now on hears of their changes.
  explicit DisplaySettings(Connection& connection);
  DisplaySettings(const DisplaySettings&) = delete;
  DisplaySettings& operator=(const DisplaySettings&) = delete;

  /// Device pixels per logical pixel: a multiple of 0.25 from kMinDevicePixelRatio to
  /// kMaxDevicePixelRatio. An Xft.dpi that is not a number, or asks for more, is told once on stderr.
  double devicePixelRatio() const { return _devicePixelRatio; }
  /// The manager's settings (none while no manager runs), for other readers such as Gtk/EnableAnimations.
  const Settings& settings() const { return _settings; }

  /// Takes the events that concern the settings: a new manager, its settings or the resources changing,
  /// the manager going away. Returns whether `event` was one.
  bool handle(const xcb_generic_event_t& event);

 private:
  void findManager();
  void readSettings();
  void readResources();
  void update();

  Connection& _connection;
  xcb_window_t _manager = XCB_NONE;
  Settings _settings;
  std::string _resources;
  double _devicePixelRatio = 1.0;
  std::string _reportedDpi;  // the last Xft.dpi told about, so that each bad value is told once
};

}  // namespace brisk::x11
