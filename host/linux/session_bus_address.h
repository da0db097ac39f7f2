#pragma once

#include <gio/gio.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/glib_ptr.h"

namespace brisk {

/// An address where no bus ever is: connecting to it fails at once, and no library autolaunches a bus
/// in its place.
inline constexpr char kNoSessionBusAddress[] = "unix:path=/dev/null";

/// The session bus's address as the environment gives it: DBUS_SESSION_BUS_ADDRESS, else the user's bus
/// socket in XDG_RUNTIME_DIR; nullopt when there is neither, when the address asks for a bus to be
/// autolaunched, or when it is kNoSessionBusAddress. Unlike GIO's own look-up it never falls back to
/// autolaunching a bus through X11, which would start daemons behind the user's back.
std::optional<std::string> sessionBusAddress();

/// A connection to the bus at `address` that was accepted and had its greeting answered within `bound`;
/// nullptr when the bus did not answer in time.
GObjectPtr<GDBusConnection> connectWithin(const std::string& address, std::chrono::milliseconds bound);

/// Keeps every library in this process (GIO, SDL's input methods) from waiting on a session bus
/// without a bound or from starting one: when sessionBusAddress() finds no bus, or the bus does not answer
/// within `bound`, DBUS_SESSION_BUS_ADDRESS becomes kNoSessionBusAddress, so that their connections fail
/// at once. Returns the connection that found the bus answering, for the process's own D-Bus work to
/// share, or nullptr. Call at start-up before other threads run, as it changes the environment.
GObjectPtr<GDBusConnection> settleSessionBus(std::chrono::milliseconds bound);

}  // namespace brisk
