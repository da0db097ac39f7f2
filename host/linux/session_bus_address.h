#pragma once

#include <optional>
#include <string>

namespace brisk {

/// The session bus's address as the environment gives it: DBUS_SESSION_BUS_ADDRESS, else the user's bus
/// socket in XDG_RUNTIME_DIR; nullopt when there is neither. Unlike GIO's own look-up it never falls back
/// to autolaunching a bus through X11, which would start daemons behind the user's back.
std::optional<std::string> sessionBusAddress();

}  // namespace brisk
