/*
 * Reads the desktop's colour scheme over D-Bus and passes it on as a Brightness, all on one thread
 * with its own GLib context. listen() subscribes to the change signal, asks for the current value
 * with blocking calls, then runs the main loop until the destructor quits it. Both the first reply
 * and later signals are decoded by brightnessFromValue(), and a value it cannot decode never
 * reaches the callback. The destructor cancels, quits and joins before it frees the GLib objects
 * the thread uses.
 */
#include "host/linux/appearance_portal.h"

#include <gio/gio.h>

#include <cstdio>
#include <memory>
#include <optional>

#include "host/linux/session_bus_address.h"
#include "platform/glib_ptr.h"

namespace brisk {
namespace {

constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* kAppearanceNamespace = "org.freedesktop.appearance";
constexpr const char* kColorSchemeKey = "color-scheme";
constexpr guint32 kPreferDark = 1;

using Callback = std::function<void(Brightness)>;

// Blocks the calling thread for up to `timeout` and returns null with `error` set on failure. No
// reply type is demanded here, so brightnessFromReply() has to check it.
GVariantPtr callSettings(GDBusConnection* bus, const char* method, std::chrono::milliseconds timeout,
                         GCancellable* cancellable, GError** error) {
  return GVariantPtr(g_dbus_connection_call_sync(bus, kPortalService, kPortalPath, kSettingsInterface, method,
                                                 g_variant_new("(ss)", kAppearanceNamespace, kColorSchemeKey),
                                                 nullptr, G_DBUS_CALL_FLAGS_NONE,
                                                 static_cast<gint>(timeout.count()), cancellable, error));
}

void reportUnexpected(const char* what, GVariant* value) {
  std::fprintf(stderr, "brisk: ignoring the desktop portal's color-scheme: expected %s, got '%s'\n", what,
               g_variant_get_type_string(value));
}

// Read, the older method, wraps the value in one more variant than ReadOne and SettingChanged do.
std::optional<Brightness> brightnessFromValue(GVariant* wrapped) {
  // The pointer releases what it holds, so it takes a reference of its own and the caller keeps
  // theirs.
  GVariantPtr value(g_variant_ref(wrapped));
  // Unwrapping in a loop accepts any depth of nesting. A uint32 of 1, bare or inside two variants,
  // ends as dark; 0 or 2 ends as light.
  while (g_variant_is_of_type(value.get(), G_VARIANT_TYPE_VARIANT))
    value.reset(g_variant_get_variant(value.get()));
  if (!g_variant_is_of_type(value.get(), G_VARIANT_TYPE_UINT32)) {
    reportUnexpected("a uint32", value.get());
    return std::nullopt;
  }
  return g_variant_get_uint32(value.get()) == kPreferDark ? Brightness::dark : Brightness::light;
}

std::optional<Brightness> brightnessFromReply(GVariant* reply) {
  if (!g_variant_is_of_type(reply, G_VARIANT_TYPE("(v)"))) {
    reportUnexpected("a variant", reply);
    return std::nullopt;
  }
  GVariantPtr value(g_variant_get_child_value(reply, 0));
  return brightnessFromValue(value.get());
}

// Runs on the portal's thread, because the subscription was made while _context was that thread's
// default. `data` is the callback that listen() holds by reference, valid until it unsubscribes.
void settingChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                    GVariant* parameters, gpointer data) {
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)"))) return;
  const gchar* settingsNamespace = nullptr;
  const gchar* key = nullptr;
  GVariant* rawValue = nullptr;
  // The two strings are borrowed from `parameters` and must not be freed or outlive it; the value
  // is a new reference, which GVariantPtr releases.
  g_variant_get(parameters, "(&s&sv)", &settingsNamespace, &key, &rawValue);
  GVariantPtr value(rawValue);
  // The subscription filters on the namespace alone, so changes to other keys in it arrive here as
  // well.
  if (g_strcmp0(settingsNamespace, kAppearanceNamespace) != 0 || g_strcmp0(key, kColorSchemeKey) != 0) return;
  if (const auto brightness = brightnessFromValue(value.get()))
    (*static_cast<const Callback*>(data))(*brightness);
}

gboolean quitLoop(gpointer loop) {
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
  return G_SOURCE_REMOVE;
}

}  // namespace

// The thread starts in the last initialiser and uses the other three members at once, so they must
// stay declared before it.
AppearancePortal::AppearancePortal(std::function<void(Brightness)> changed, std::chrono::milliseconds timeout)
    : _context(g_main_context_new()),
      _loop(g_main_loop_new(_context, FALSE)),
      _cancellable(g_cancellable_new()),
      _thread([this, changed = std::move(changed), timeout] { listen(changed, timeout); }) {}

AppearancePortal::~AppearancePortal() {
  // Ends a blocking connect or call under way in listen(), so the join does not have to sit out
  // its timeout.
  g_cancellable_cancel(_cancellable);
  // A source rather than g_main_loop_quit(), which would be lost if the loop has not started yet.
  GSource* quit = g_idle_source_new();
  g_source_set_callback(quit, quitLoop, _loop, nullptr);
  g_source_attach(quit, _context);
  g_source_unref(quit);
  // The thread uses the loop, the context and the cancellable until it ends, so they are released
  // only after this.
  _thread.join();
  g_object_unref(_cancellable);
  g_main_loop_unref(_loop);
  g_main_context_unref(_context);
}

void AppearancePortal::listen(const std::function<void(Brightness)>& changed,
                              std::chrono::milliseconds timeout) {
  // Returning here keeps g_bus_get_sync() from looking for, or launching, a bus by itself. The
  // destructor's quit source then never runs and goes away with the context.
  if (!sessionBusAddress()) return;
  // GIO delivers signals to the context that is the thread's default at the time of subscribing,
  // so this has to come first.
  g_main_context_push_thread_default(_context);
  GError* rawError = nullptr;
  GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, _cancellable, &rawError));
  GErrorPtr error(rawError);
  if (bus) {
    // Subscribed before asking, so that a change between the answer and the subscription is not lost.
    const guint subscription = g_dbus_connection_signal_subscribe(
        bus.get(), kPortalService, kSettingsInterface, "SettingChanged", kPortalPath, kAppearanceNamespace,
        G_DBUS_SIGNAL_FLAGS_NONE, settingChanged, const_cast<Callback*>(&changed), nullptr);

    // GLib requires the error pointer to be null before each call; the previous error already
    // belongs to `error`.
    rawError = nullptr;
    GVariantPtr reply = callSettings(bus.get(), "ReadOne", timeout, _cancellable, &rawError);
    error.reset(rawError);
    // Only a portal that lacks ReadOne is asked again. After a timeout or a cancellation there is
    // no first value, but later changes are still heard.
    if (!reply && g_error_matches(error.get(), G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD)) {
      rawError = nullptr;
      reply = callSettings(bus.get(), "Read", timeout, _cancellable, &rawError);
      error.reset(rawError);
    }
    if (reply) {
      if (const auto brightness = brightnessFromReply(reply.get())) changed(*brightness);
    }

    // Signals that arrived during the blocking calls waited in _context and are delivered from
    // here on, after the first answer.
    g_main_loop_run(_loop);
    // The session connection is shared within the process and may outlive this function, while the
    // subscription points at `changed`.
    g_dbus_connection_signal_unsubscribe(bus.get(), subscription);
  }
  g_main_context_pop_thread_default(_context);
}

}  // namespace brisk
