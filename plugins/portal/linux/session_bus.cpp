#include "plugins/portal/linux/session_bus.h"

#include <string>

#include "plugins/portal/linux/portal_error.h"

namespace brisk::plugins::portal {

GObjectPtr<GDBusConnection> connectToSessionBus() {
  // A private connection rather than GLib's shared one: its signals come to our own main context, and
  // it follows the bus address in force now rather than the one seen first.
  GError* error = nullptr;
  GCharPtr address(g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error));
  GDBusConnection* connection = nullptr;
  if (address) {
    connection = g_dbus_connection_new_for_address_sync(
        address.get(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
  }
  if (connection == nullptr) {
    GErrorPtr owned(error);
    throw PortalUnavailableError("cannot reach the session bus: " + std::string(owned->message));
  }
  return GObjectPtr<GDBusConnection>(connection);
}

}  // namespace brisk::plugins::portal
