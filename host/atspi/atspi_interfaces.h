#pragma once

#include <gio/gio.h>

namespace brisk::atspi {

// The AT-SPI2 D-Bus interfaces as this bridge serves them: only the members it implements, so that GIO
// itself answers any other call, and any call with the wrong arguments, with a D-Bus error.

inline constexpr const char* kAccessibleInterface = "org.a11y.atspi.Accessible";
inline constexpr const char* kApplicationInterface = "org.a11y.atspi.Application";
inline constexpr const char* kComponentInterface = "org.a11y.atspi.Component";
inline constexpr const char* kActionInterface = "org.a11y.atspi.Action";
inline constexpr const char* kTextInterface = "org.a11y.atspi.Text";
inline constexpr const char* kCacheInterface = "org.a11y.atspi.Cache";

/// The description of `name`, one of the interfaces above; parsed once, kept for the process's life.
GDBusInterfaceInfo* interfaceInfo(const char* name);

}  // namespace brisk::atspi
