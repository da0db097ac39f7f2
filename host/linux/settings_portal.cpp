/*
 * Asks the desktop portal for each setting in a table and then listens for changes, folding
 * accepted values into one PortalSettings that goes to a callback whenever it differs from the
 * last. The public object only creates and deletes a Session, running both steps on the bus thread
 * and waiting for them. Control passes from obtaining the bus to subscribing and then to one call
 * per setting; replies and signals meet in the same method, which holds the comparison.
 */
#include "host/linux/settings_portal.h"

#include <gio/gio.h>

#include <cstdio>
#include <string>
#include <utility>

#include "host/linux/bus_thread.h"
#include "platform/glib_ptr.h"

namespace brisk {
namespace {

constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettingsInterface = "org.freedesktop.portal.Settings";
constexpr guint32 kPreferDark = 1;

/// One setting the portal is asked for, and how its value changes what was told.
struct Setting {
  const char* settingsNamespace;
  const char* key;
  const char* type;  // what the value should be, for the one-line complaint
  const GVariantType* variantType;
  void (*apply)(GVariant* value, PortalSettings& settings);
};

// Both the questions and the signal filter run from this table, so a new entry is asked for and
// followed alike. Each function here reads its value unchecked and relies on `variantType` having
// been compared first. Pending replies refer to entries by reference, which static storage keeps
// valid.
const Setting kSettings[] = {
    {"org.freedesktop.appearance", "color-scheme", "a uint32", G_VARIANT_TYPE_UINT32,
     [](GVariant* value, PortalSettings& settings) {
       // Any number other than 1 counts as light, so 0 and 2 give the same result.
       settings.brightness =
           g_variant_get_uint32(value) == kPreferDark ? Brightness::dark : Brightness::light;
     }},
    {"org.gnome.desktop.interface", "enable-animations", "a boolean", G_VARIANT_TYPE_BOOLEAN,
     [](GVariant* value, PortalSettings& settings) {
       settings.animations = g_variant_get_boolean(value) != FALSE;
     }},
};

// The result points into kSettings; nullptr tells the signal handler to skip a setting that is not
// followed.
const Setting* settingNamed(const gchar* settingsNamespace, const gchar* key) {
  for (const Setting& setting : kSettings)
    if (g_strcmp0(settingsNamespace, setting.settingsNamespace) == 0 && g_strcmp0(key, setting.key) == 0)
      return &setting;
  return nullptr;
}

/// Applies `wrapped` to `settings`; Read, the older method, wraps the value in one more variant than
/// ReadOne and SettingChanged do. Returns whether it was of the setting's type.
bool apply(const Setting& setting, GVariant* wrapped, PortalSettings& settings) {
  // Holds a reference of its own, since each turn of the loop replaces the value while the caller
  // keeps `wrapped`. A variant in a variant around uint32 1, as Read gives it, takes two turns,
  // ReadOne's single variant takes one, and a signal's value, already unpacked by g_variant_get,
  // takes none.
  GVariantPtr value(g_variant_ref(wrapped));
  while (g_variant_is_of_type(value.get(), G_VARIANT_TYPE_VARIANT))
    value.reset(g_variant_get_variant(value.get()));
  if (!g_variant_is_of_type(value.get(), setting.variantType)) {
    std::fprintf(stderr, "brisk: ignoring the desktop portal's %s: expected %s, got '%s'\n", setting.key,
                 setting.type, g_variant_get_type_string(value.get()));
    return false;
  }
  setting.apply(value.get(), settings);
  return true;
}

}  // namespace

/// The portal's work on the bus thread.
class SettingsPortal::Session {
 public:
  Session(BusThread& thread, std::function<void(const PortalSettings&)> changed,
          std::chrono::milliseconds timeout)
      : _thread(thread), _changed(std::move(changed)), _timeout(timeout), _cancellable(g_cancellable_new()) {
    _thread.sessionBus(_cancellable.get(), [this](GObjectPtr<GDBusConnection> bus, const GError*) {
      // With no bus, nothing is subscribed or asked, and `_subscription` stays 0 for the
      // destructor.
      if (bus) connected(std::move(bus));
    });
  }

  ~Session() {
    // The look-up and the calls capture `this`, so they are cancelled before the members go; the
    // signal handler holds `this` too and is removed while `_bus` still keeps the connection.
    g_cancellable_cancel(_cancellable.get());
    if (_subscription != 0) g_dbus_connection_signal_unsubscribe(_bus.get(), _subscription);
  }

 private:
  void connected(GObjectPtr<GDBusConnection> bus) {
    _bus = std::move(bus);
    // Subscribed before asking, so that a change between the answer and the subscription is not lost. The
    // subscription ends before this does, in the destructor on this thread.
    _subscription = g_dbus_connection_signal_subscribe(
        _bus.get(), kPortalService, kSettingsInterface, "SettingChanged", kPortalPath, nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
           gpointer self) {
          // g_variant_get needs a format that matches the value, so the signature is checked
          // before unpacking.
          if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)"))) return;
          const gchar* settingsNamespace = nullptr;
          const gchar* key = nullptr;
          GVariant* raw = nullptr;
          // "&s" lends strings that belong to `parameters`, while "v" hands over a new reference,
          // which `value` releases.
          g_variant_get(parameters, "(&s&sv)", &settingsNamespace, &key, &raw);
          GVariantPtr value(raw);
          if (const Setting* setting = settingNamed(settingsNamespace, key))
            static_cast<Session*>(self)->told(*setting, value.get());
        },
        this, nullptr);
    for (const Setting& setting : kSettings) ask(setting, "ReadOne");
  }

  void ask(const Setting& setting, const char* method) {
    _thread.call(_bus.get(), kPortalService, kPortalPath, kSettingsInterface, method,
                 g_variant_new("(ss)", setting.settingsNamespace, setting.key), nullptr,
                 G_DBUS_CALL_FLAGS_NONE, static_cast<int>(_timeout.count()), _cancellable.get(),
                 [this, &setting, method](GVariant* reply, const GError* error) {
                   // The fallback cannot loop: a failing Read no longer matches "ReadOne" and ends
                   // here. After any other error, such as a timeout, the setting stays as it was
                   // until a signal brings a value.
                   if (reply == nullptr) {
                     // Portals before version 2 have only Read.
                     if (g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD) &&
                         std::string(method) == "ReadOne")
                       ask(setting, "Read");
                     return;
                   }
                   GVariantPtr value(g_variant_get_child_value(reply, 0));
                   told(setting, value.get());
                 });
  }

  // Changes a copy, so a rejected or unchanged value leaves `_settings` alone and calls nobody. If
  // dark arrives first and animations true second, `_changed` runs twice, the second time with
  // both; another dark then compares equal and is dropped.
  void told(const Setting& setting, GVariant* value) {
    PortalSettings next = _settings;
    if (!apply(setting, value, next) || next == _settings) return;
    _settings = next;
    _changed(_settings);
  }

  BusThread& _thread;
  std::function<void(const PortalSettings&)> _changed;
  std::chrono::milliseconds _timeout;
  GObjectPtr<GCancellable> _cancellable;
  GObjectPtr<GDBusConnection> _bus;
  guint _subscription = 0;
  PortalSettings _settings;
};

SettingsPortal::SettingsPortal(BusThread& thread, std::function<void(const PortalSettings&)> changed,
                               std::chrono::milliseconds timeout)
    : _thread(thread) {
  // Capturing the parameters by reference works because the call waits until the lambda has run.
  _thread.invokeAndWait([&] { _session = new Session(_thread, std::move(changed), timeout); });
}

SettingsPortal::~SettingsPortal() {
  // Deleting on the thread that runs the callbacks, and waiting for it, means none of them is
  // halfway through when the session goes.
  _thread.invokeAndWait([this] { delete _session; });
}

}  // namespace brisk
