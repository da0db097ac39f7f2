#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "core/platform_settings.h"

namespace brisk {

class BusThread;

/// How long the desktop portal gets to answer each question.
inline constexpr std::chrono::milliseconds kPortalTimeout{2000};

/// What the desktop's settings portal told: each setting it has answered for.
struct PortalSettings {
  std::optional<Brightness> brightness;
  /// False when the user asked for no animations.
  std::optional<bool> animations;

  bool operator==(const PortalSettings&) const = default;
};

/// Follows what the user chose in the desktop, as the XDG desktop portal's Settings tell it: the colour
/// scheme ("org.freedesktop.appearance" "color-scheme", 1 = prefer dark) and whether to animate
/// ("org.gnome.desktop.interface" "enable-animations"). It asks once and then listens for SettingChanged,
/// all on the bus thread, so that start-up never waits for the bus and an unchanging desktop costs no
/// wake-ups. Without a session bus or a portal it stays silent; a value of an unexpected type is reported
/// on stderr in one line and ignored.
class SettingsPortal {
 public:
  /// Starts listening. `changed` runs on the bus thread with everything told so far: first once the portal
  /// answers, then at every change.
  SettingsPortal(BusThread& thread, std::function<void(const PortalSettings&)> changed,
                 std::chrono::milliseconds timeout = kPortalTimeout);
  SettingsPortal(const SettingsPortal&) = delete;
  SettingsPortal& operator=(const SettingsPortal&) = delete;
  /// Stops listening; `changed` is not called once this returns. Call before the bus thread stops.
  ~SettingsPortal();

 private:
  class Session;

  BusThread& _thread;
  Session* _session = nullptr;  // made, used and destroyed on the bus thread
};

}  // namespace brisk
