/*
 * Works out the session bus address from the environment, or else from a socket in the runtime
 * directory, and can open a connection to it within a time limit. settleSessionBus() joins the
 * two: when no connection comes of it, it writes a marker into the environment that
 * sessionBusAddress() then reads as having no bus.
 */
#include "host/linux/session_bus_address.h"

#include <gio/gio.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace brisk {
namespace {

// `finished` is separate from `connection` because a failed attempt also ends, with a null
// connection.
struct Connecting {
  bool finished = false;
  GDBusConnection* connection = nullptr;
};

void connected(GObject*, GAsyncResult* result, gpointer data) {
  auto* attempt = static_cast<Connecting*>(data);
  attempt->connection = g_dbus_connection_new_for_address_finish(result, nullptr);
  attempt->finished = true;
}

gboolean giveUp(gpointer cancellable) {
  // This does not end the wait by itself: the cancelled attempt still reports to connected(),
  // which sets `finished`.
  g_cancellable_cancel(static_cast<GCancellable*>(cancellable));
  return G_SOURCE_REMOVE;
}

}  // namespace

std::optional<std::string> sessionBusAddress() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // An empty variable counts as unset. An address list with an autolaunch entry anywhere in it is
  // refused whole, even if it names other addresses.
  if (address != nullptr && *address != '\0') {
    // Autolaunching starts a daemon that outlives the application.
    if (std::string_view(address) == kNoSessionBusAddress ||
        std::string_view(address).find("autolaunch:") != std::string_view::npos)
      return std::nullopt;
    return address;
  }
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  if (runtimeDir == nullptr || *runtimeDir == '\0') return std::nullopt;
  const std::filesystem::path socket = std::filesystem::path(runtimeDir) / "bus";
  std::error_code error;
  // With the error argument this does not throw; a path that is missing or cannot be examined
  // counts as no socket.
  if (!std::filesystem::is_socket(socket, error)) return std::nullopt;
  // Some characters have a meaning in D-Bus addresses, so the path is escaped: "/run/my dir/bus"
  // becomes "unix:path=/run/my%20dir/bus".
  gchar* escaped = g_dbus_address_escape_value(socket.c_str());
  std::string result = std::string("unix:path=") + escaped;
  g_free(escaped);
  return result;
}

GObjectPtr<GDBusConnection> connectWithin(const std::string& address, std::chrono::milliseconds bound) {
  // A context of its own, so that no one else's sources run while this waits.
  GMainContext* context = g_main_context_new();
  g_main_context_push_thread_default(context);
  GCancellable* cancellable = g_cancellable_new();
  Connecting attempt;
  // Authenticating and saying hello both happen before the callback; a bus that never answers holds
  // either until the timeout cancels them.
  g_dbus_connection_new_for_address(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, cancellable, connected, &attempt);
  GSource* timeout = g_timeout_source_new(static_cast<guint>(bound.count()));
  g_source_set_callback(timeout, giveUp, cancellable, nullptr);
  // Attached to the private context, the only one iterated here; in another the timeout would not
  // end this wait.
  g_source_attach(timeout, context);
  while (!attempt.finished) g_main_context_iteration(context, TRUE);
  // Goes before the cancellable is released, because giveUp() holds a bare pointer to it.
  g_source_destroy(timeout);
  g_source_unref(timeout);
  g_object_unref(cancellable);
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
  return GObjectPtr<GDBusConnection>(attempt.connection);
}

GObjectPtr<GDBusConnection> settleSessionBus(std::chrono::milliseconds bound) {
  const auto address = sessionBusAddress();
  if (address) {
    if (auto connection = connectWithin(*address, bound)) return connection;
    std::fprintf(stderr, "brisk: the session bus at %s does not answer; going on without it\n",
                 address->c_str());
  }
  // Reached both without an address and after a failed attempt. It replaces any existing value for
  // the whole process and for children that inherit its environment, so it belongs before other
  // threads read the environment.
  setenv("DBUS_SESSION_BUS_ADDRESS", kNoSessionBusAddress, 1);
  return nullptr;
}

}  // namespace brisk
