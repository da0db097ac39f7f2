#pragma once

#include <gio/gio.h>

#include "platform/glib_ptr.h"

namespace brisk::plugins::portal {

/// Opens a private connection to the session bus (DBUS_SESSION_BUS_ADDRESS as it is now). Its
/// signals are delivered in the calling thread's default main context. Throws PortalUnavailableError.
GObjectPtr<GDBusConnection> connectToSessionBus();

}  // namespace brisk::plugins::portal
