/*
 * Turns an asynchronous portal request into one blocking call. Each call opens its own bus
 * connection and main context, subscribes to the Response signal at a path predicted from a fresh
 * token, sends the method call and then iterates the context until something settles the request.
 * The callbacks only record facts in a RequestState on the stack, and because they run on the
 * calling thread inside those iterations, it needs no lock. Before that state goes away,
 * subscriptions are dropped and the context is drained; only then do the recorded facts become a
 * response or an exception.
 */
#include "plugins/portal/linux/portal_request.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "plugins/portal/linux/portal_error.h"
#include "plugins/portal/linux/session_bus.h"

namespace brisk::plugins::portal {
namespace {

constexpr const char* kPortalBusName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalObjectPath = "/org/freedesktop/portal/desktop";
constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";

/// Everything the private main loop has learnt about one request so far.
struct RequestState {
  // Set on a reply, an error or a cancellation alike; the state must not be destroyed before then.
  bool callFinished = false;
  std::optional<std::string> handle;
  GErrorPtr callError;
  std::optional<PortalResponse> response;
  bool malformedResponse = false;
  bool portalVanished = false;
  bool busClosed = false;
  // Raised on subscribing and lowered by the destroy notification, so zero means GLib holds no
  // more subscription pointers to this state.
  int liveSubscriptions = 0;

  // A reply that merely delivers the handle settles nothing: the portal has accepted the call, but
  // the user may still be deciding.
  bool settled() const { return response || malformedResponse || portalVanished || busClosed || callError; }
};

class ThreadDefaultContext {
 public:
  explicit ThreadDefaultContext(GMainContext* context) : _context(context) {
    g_main_context_push_thread_default(context);
  }
  ThreadDefaultContext(const ThreadDefaultContext&) = delete;
  ThreadDefaultContext& operator=(const ThreadDefaultContext&) = delete;
  ~ThreadDefaultContext() { g_main_context_pop_thread_default(_context); }

 private:
  GMainContext* _context;
};

/// A D-Bus signal subscription whose callbacks run in the thread-default context. The state must
/// outlive the subscription's destroy notification, which arrives through that context.
class SignalSubscription {
 public:
  SignalSubscription(GDBusConnection* connection, const char* sender, const char* interfaceName,
                     const char* member, const char* path, const char* arg0, GDBusSignalCallback callback,
                     RequestState& state)
      : _connection(connection) {
    ++state.liveSubscriptions;
    _id = g_dbus_connection_signal_subscribe(connection, sender, interfaceName, member, path, arg0,
                                             G_DBUS_SIGNAL_FLAGS_NONE, callback, &state, &onUnsubscribed);
  }
  SignalSubscription(const SignalSubscription&) = delete;
  SignalSubscription& operator=(const SignalSubscription&) = delete;
  // Unsubscribing only queues the destroy notification; the count drops when the context is next
  // iterated, not here.
  ~SignalSubscription() { g_dbus_connection_signal_unsubscribe(_connection, _id); }

 private:
  static void onUnsubscribed(gpointer state) { --static_cast<RequestState*>(state)->liveSubscriptions; }

  GDBusConnection* _connection;
  guint _id = 0;
};

class ClosedHandler {
 public:
  ClosedHandler(GDBusConnection* connection, RequestState& state) : _connection(connection) {
    _id = g_signal_connect(connection, "closed", G_CALLBACK(&onClosed), &state);
  }
  ClosedHandler(const ClosedHandler&) = delete;
  ClosedHandler& operator=(const ClosedHandler&) = delete;
  ~ClosedHandler() { g_signal_handler_disconnect(_connection, _id); }

 private:
  static void onClosed(GDBusConnection*, gboolean, GError*, gpointer state) {
    static_cast<RequestState*>(state)->busClosed = true;
  }

  GDBusConnection* _connection;
  gulong _id = 0;
};

void onResponse(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                GVariant* parameters, gpointer data) {
  auto& state = *static_cast<RequestState*>(data);
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) {
    state.malformedResponse = true;
    return;
  }
  guint32 code = 0;
  GVariant* results = nullptr;
  g_variant_get(parameters, "(u@a{sv})", &code, &results);
  // Codes beyond the known three, such as 7, count as failed rather than becoming an enum value
  // with no name.
  const ResponseCode known = code <= 2 ? static_cast<ResponseCode>(code) : ResponseCode::failed;
  state.response = PortalResponse{known, GVariantPtr(results)};
}

void onNameOwnerChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                        GVariant* parameters, gpointer data) {
  const gchar* newOwner = nullptr;
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sss)"))) return;
  g_variant_get(parameters, "(&s&s&s)", nullptr, nullptr, &newOwner);
  // An empty new owner means that nobody holds the name any more. A portal started on demand goes
  // from "" to something like ":1.50" and so does not count as vanished.
  if (newOwner[0] == '\0') static_cast<RequestState*>(data)->portalVanished = true;
}

void onCallFinished(GObject* connection, GAsyncResult* result, gpointer data) {
  auto& state = *static_cast<RequestState*>(data);
  GError* error = nullptr;
  GVariant* reply =
      g_dbus_connection_call_with_unix_fd_list_finish(G_DBUS_CONNECTION(connection), nullptr, result, &error);
  state.callFinished = true;
  if (reply == nullptr) {
    state.callError.reset(error);
    return;
  }
  const gchar* handle = nullptr;
  g_variant_get(reply, "(&o)", &handle);
  // "&o" borrows from the reply, so the path is copied before the reply is released.
  state.handle = handle;
  g_variant_unref(reply);
}

std::string newHandleToken() {
  static std::atomic<unsigned> counter{0};
  // The counter keeps this process's tokens apart. Only letters, digits and underscores appear,
  // since the token becomes one element of an object path.
  return "brisk_" + std::to_string(counter++) + "_" + std::to_string(g_random_int());
}

/// The Request object path the portal derives from the caller's unique name and the handle token.
std::string requestPath(std::string_view uniqueName, std::string_view token) {
  // For ":1.42" and token "brisk_0_7" the result is
  // "/org/freedesktop/portal/desktop/request/1_42/brisk_0_7".
  std::string sender(uniqueName.substr(uniqueName.starts_with(':') ? 1 : 0));
  std::replace(sender.begin(), sender.end(), '.', '_');
  return std::string(kPortalObjectPath) + "/request/" + sender + "/" + std::string(token);
}

// Separates a portal that is absent or silent from one that said no, since callers may fall back
// only in the first case. Access denied, for example, reaches the default and counts as a refusal.
bool meansNoPortal(const GError* error) {
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT)) return true;
  if (error->domain != G_DBUS_ERROR) return false;
  switch (error->code) {
    case G_DBUS_ERROR_SERVICE_UNKNOWN:
    case G_DBUS_ERROR_NAME_HAS_NO_OWNER:
    case G_DBUS_ERROR_UNKNOWN_METHOD:
    case G_DBUS_ERROR_UNKNOWN_INTERFACE:
    case G_DBUS_ERROR_UNKNOWN_OBJECT:
    case G_DBUS_ERROR_NO_REPLY:
    case G_DBUS_ERROR_TIMEOUT:
    case G_DBUS_ERROR_TIMED_OUT:
    case G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND:
    case G_DBUS_ERROR_SPAWN_EXEC_FAILED:
    case G_DBUS_ERROR_SPAWN_FAILED:
    case G_DBUS_ERROR_SPAWN_CHILD_EXITED:
      return true;
    default:
      return false;
  }
}

[[noreturn]] void throwCallError(const PortalCall& call, GError* error, std::chrono::milliseconds timeout) {
  const std::string method = std::string(call.interfaceName) + "." + std::string(call.method);
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT)) {
    throw PortalUnavailableError("no desktop portal answered " + method + " within " +
                                 std::to_string(timeout.count()) + " ms");
  }
  g_dbus_error_strip_remote_error(error);
  if (meansNoPortal(error))
    throw PortalUnavailableError("no desktop portal offers " + method + ": " + error->message);
  throw PortalError("the desktop portal refused " + method + ": " + error->message);
}

// The order matters: ending the wait cancels a call still in flight, which records a cancellation
// in callError. Testing the response and the other causes first keeps that late error from hiding
// what really settled the request, for instance a Response that overtook the call's reply.
PortalResponse outcome(const PortalCall& call, RequestState& state, std::chrono::milliseconds timeout) {
  if (state.response) return std::move(*state.response);
  const std::string method = std::string(call.interfaceName) + "." + std::string(call.method);
  if (state.malformedResponse)
    throw PortalError("the desktop portal answered " + method + " with a malformed response");
  if (state.portalVanished) throw PortalError("the desktop portal left the bus before answering " + method);
  if (state.busClosed)
    throw PortalError("the session bus closed before the desktop portal answered " + method);
  throwCallError(call, state.callError.get(), timeout);
}

}  // namespace

PortalResponse callPortal(const PortalCall& call, std::chrono::milliseconds replyTimeout) {
  const std::string token = newHandleToken();
  // Sinking a floating tuple gives this pointer a reference of its own, so the D-Bus call cannot
  // consume it.
  GVariantPtr parameters(g_variant_ref_sink(call.parameters(token)));
  GMainContextPtr context(g_main_context_new());
  // Must come before connecting and subscribing, because GLib delivers signals to the context that
  // is the thread's default at that moment.
  ThreadDefaultContext threadDefault(context.get());
  GObjectPtr<GDBusConnection> connection = connectToSessionBus();
  GObjectPtr<GCancellable> cancellable(g_cancellable_new());
  RequestState state;
  {
    const std::string expectedPath = requestPath(g_dbus_connection_get_unique_name(connection.get()), token);
    // Subscribe before calling: the portal may answer before its reply to the call reaches us.
    SignalSubscription ownerWatch(connection.get(), "org.freedesktop.DBus", "org.freedesktop.DBus",
                                  "NameOwnerChanged", "/org/freedesktop/DBus", kPortalBusName,
                                  &onNameOwnerChanged, state);
    auto response =
        std::make_unique<SignalSubscription>(connection.get(), kPortalBusName, kRequestInterface, "Response",
                                             expectedPath.c_str(), nullptr, &onResponse, state);
    ClosedHandler closed(connection.get(), state);

    // Zero or less becomes 1 ms, as GDBus reads -1 as its own default timeout; the upper bound
    // keeps long waits within an int.
    const auto timeoutMs =
        static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(replyTimeout.count(), 1, G_MAXINT));
    const std::string interfaceName(call.interfaceName);
    const std::string method(call.method);
    g_dbus_connection_call_with_unix_fd_list(
        connection.get(), kPortalBusName, kPortalObjectPath, interfaceName.c_str(), method.c_str(),
        parameters.get(), G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, timeoutMs, call.fileDescriptors,
        cancellable.get(), &onCallFinished, &state);

    bool followedHandle = false;
    // No time limit applies to this loop itself: the timeout covers the call's reply alone and
    // shows up here as callError.
    while (!state.settled()) {
      g_main_context_iteration(context.get(), TRUE);
      if (!followedHandle && state.handle && *state.handle != expectedPath && !state.response) {
        // Portals older than handle_token choose their own path.
        response = std::make_unique<SignalSubscription>(connection.get(), kPortalBusName, kRequestInterface,
                                                        "Response", state.handle->c_str(), nullptr,
                                                        &onResponse, state);
        followedHandle = true;
      }
    }
  }
  // Let pending callbacks finish so none runs after `state` is gone.
  g_cancellable_cancel(cancellable.get());
  while (!state.callFinished || state.liveSubscriptions > 0) g_main_context_iteration(context.get(), TRUE);
  // The result of closing is ignored because the outcome is already recorded.
  g_dbus_connection_close_sync(connection.get(), nullptr, nullptr);
  return outcome(call, state, replyTimeout);
}

}  // namespace brisk::plugins::portal
