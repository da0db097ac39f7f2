/*
 * Asks the desktop portal over the session bus, with blocking GIO calls, whether the user prefers
 * a dark colour scheme. readPortalBrightness first makes sure a bus is configured, since asking
 * GIO for one could otherwise start it, then calls ReadOne and, on a portal that lacks it, Read.
 * Whichever reply arrives goes through brightnessFromReply, which checks its type and unwraps it.
 * Failures on the way end in nullopt, and the deleters release what GLib hands over.
 */
#include "host/sdl/appearance_portal.h"

#include <gio/gio.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace brisk {
namespace {

constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* kAppearanceNamespace = "org.freedesktop.appearance";
constexpr const char* kColorSchemeKey = "color-scheme";
constexpr guint32 kPreferDark = 1;

struct ObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct VariantUnref {
  void operator()(GVariant* variant) const { g_variant_unref(variant); }
};
struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using Variant = std::unique_ptr<GVariant, VariantUnref>;

// GIO would otherwise fall back to autolaunching a bus through X11, which starts daemons behind our back.
bool sessionBusConfigured() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0') return true;
  // With no address set, an entry named bus in the runtime directory counts as a configured bus.
  // The error_code overload makes a failed look-up count as absent instead of throwing.
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  std::error_code error;
  return runtimeDir != nullptr && *runtimeDir != '\0' &&
         std::filesystem::exists(std::filesystem::path(runtimeDir) / "bus", error);
}

// Returns an owned reply, or null with `error` set; `*error` must be null on entry. No reply type
// is demanded of GIO, so the caller has to check it.
Variant callSettings(GDBusConnection* bus, const char* method, std::chrono::milliseconds timeout,
                     GError** error) {
  return Variant(g_dbus_connection_call_sync(bus, kPortalService, kPortalPath, kSettingsInterface, method,
                                             g_variant_new("(ss)", kAppearanceNamespace, kColorSchemeKey),
                                             nullptr, G_DBUS_CALL_FLAGS_NONE,
                                             static_cast<gint>(timeout.count()), nullptr, error));
}

void reportUnexpected(const char* what, GVariant* value) {
  std::fprintf(stderr, "brisk: ignoring the desktop portal's color-scheme: expected %s, got '%s'\n", what,
               g_variant_get_type_string(value));
}

std::optional<Brightness> brightnessFromReply(GVariant* reply) {
  if (!g_variant_is_of_type(reply, G_VARIANT_TYPE("(v)"))) {
    reportUnexpected("a variant", reply);
    return std::nullopt;
  }
  // The child is a reference of its own. A Read reply of (<<uint32 1>>) is unwrapped twice and
  // gives dark; 0 and 2 both give light.
  Variant value(g_variant_get_child_value(reply, 0));
  // Read, the older method, wraps the value in one more variant than ReadOne does.
  while (g_variant_is_of_type(value.get(), G_VARIANT_TYPE_VARIANT))
    value.reset(g_variant_get_variant(value.get()));
  if (!g_variant_is_of_type(value.get(), G_VARIANT_TYPE_UINT32)) {
    reportUnexpected("a uint32", value.get());
    return std::nullopt;
  }
  return g_variant_get_uint32(value.get()) == kPreferDark ? Brightness::dark : Brightness::light;
}

}  // namespace

std::optional<Brightness> readPortalBrightness(std::chrono::milliseconds timeout) {
  if (!sessionBusConfigured()) return std::nullopt;
  GError* rawError = nullptr;
  std::unique_ptr<GDBusConnection, ObjectUnref> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &rawError));
  std::unique_ptr<GError, ErrorFree> error(rawError);
  if (!bus) return std::nullopt;

  Variant reply = callSettings(bus.get(), "ReadOne", timeout, &rawError);
  error.reset(rawError);
  // Only an unknown method leads to the second call; a timeout does not, so it costs no second
  // wait.
  if (!reply && g_error_matches(error.get(), G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD)) {
    // GLib wants a null error before each call; the first one stays owned by `error` until the
    // reset below.
    rawError = nullptr;
    reply = callSettings(bus.get(), "Read", timeout, &rawError);
    error.reset(rawError);
  }
  if (!reply) return std::nullopt;
  return brightnessFromReply(reply.get());
}

}  // namespace brisk
