/*
 * Turns two D-Bus properties of the accessibility bus launcher into one on/off signal for a
 * listener, together with the address of the accessibility bus. Control starts with the session
 * bus, goes on to a watch on the launcher's name, and from there to a signal subscription and a
 * first read of the properties. Both of these feed readStatus(), and setEnabled() passes on real
 * changes only. The callbacks share the two stored flags and a generation number, which tells a
 * current address reply from an outdated one.
 */
#include "host/atspi/accessibility_status.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace brisk::atspi {
namespace {

constexpr const char* kLauncherName = "org.a11y.Bus";
constexpr const char* kLauncherPath = "/org/a11y/bus";
constexpr const char* kLauncherInterface = "org.a11y.Bus";
constexpr const char* kStatusInterface = "org.a11y.Status";
constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";
constexpr int kCallTimeoutMs = 5000;

/// User data for GIO callbacks that may be dropped after their owner: freed by GIO once it is done.
struct Callbacks {
  // May dangle by the time GIO frees this struct, so only the event callbacks use it. The release
  // function goes through `thread` instead.
  AccessibilityStatus* owner;
  BusThread* thread;
};

// Balances the operationStarted() made before each registration. GIO calls it when it drops the
// user data, which can be after the unsubscribe or unwatch call has returned, so it must not touch
// `owner`.
void releaseCallbacks(gpointer data) {
  auto* callbacks = static_cast<Callbacks*>(data);
  callbacks->thread->operationFinished();
  delete callbacks;
}

// Gives nullopt both when the name is missing and when its value is not a boolean, so the caller
// can tell "not mentioned" from "false".
std::optional<bool> lookupBoolean(GVariant* properties, const char* name) {
  GVariantPtr value(g_variant_lookup_value(properties, name, G_VARIANT_TYPE_BOOLEAN));
  if (!value) return std::nullopt;
  return g_variant_get_boolean(value.get()) != FALSE;
}

}  // namespace

AccessibilityStatus::AccessibilityStatus(BusThread& thread, Listener listener)
    : _thread(thread), _listener(std::move(listener)), _cancellable(g_cancellable_new()) {
  // No session bus means no screen reader to serve: stay off, silently.
  _thread.sessionBus(_cancellable.get(), [this](GObjectPtr<GDBusConnection> bus, const GError*) {
    if (bus) connected(std::move(bus));
  });
}

AccessibilityStatus::~AccessibilityStatus() {
  // The bus request and the method calls capture `this`, and so do the watch and the subscription
  // through their user data; all of them are ended here. A watch of 0 means that the bus never
  // arrived.
  g_cancellable_cancel(_cancellable.get());
  unsubscribe();
  if (_watch != 0) g_bus_unwatch_name(_watch);
}

void AccessibilityStatus::connected(GObjectPtr<GDBusConnection> bus) {
  _bus = std::move(bus);
  // The launcher may come and go while the application runs; watching its name starts nothing.
  _thread.operationStarted();
  _watch = g_bus_watch_name_on_connection(
      _bus.get(), kLauncherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
      [](GDBusConnection*, const gchar*, const gchar*, gpointer data) {
        static_cast<Callbacks*>(data)->owner->launcherAppeared();
      },
      [](GDBusConnection*, const gchar*, gpointer data) {
        static_cast<Callbacks*>(data)->owner->launcherVanished();
      },
      new Callbacks{this, &_thread}, releaseCallbacks);
}

void AccessibilityStatus::launcherAppeared() {
  unsubscribe();
  // One operationStarted() goes with each Callbacks object handed to GIO; releaseCallbacks() makes
  // the matching call.
  _thread.operationStarted();
  // Subscribing comes before the GetAll call below, so a change made while that call is under way
  // still arrives as a signal.
  _subscription = g_dbus_connection_signal_subscribe(
      _bus.get(), kLauncherName, kPropertiesInterface, "PropertiesChanged", kLauncherPath, kStatusInterface,
      G_DBUS_SIGNAL_FLAGS_NONE,
      [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
         gpointer data) {
        // The sender chooses the signal's contents, so the type is checked before child 1, the
        // dictionary of changed properties, is taken out.
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sa{sv}as)"))) return;
        GVariantPtr changed(g_variant_get_child_value(parameters, 1));
        static_cast<Callbacks*>(data)->owner->readStatus(changed.get());
      },
      new Callbacks{this, &_thread}, releaseCallbacks);

  // The flag against auto-start keeps this call from launching the service if it has quit since
  // its name was seen.
  _thread.call(
      _bus.get(), kLauncherName, kLauncherPath, kPropertiesInterface, "GetAll",
      g_variant_new("(s)", kStatusInterface), G_VARIANT_TYPE("(a{sv})"), G_DBUS_CALL_FLAGS_NO_AUTO_START,
      kCallTimeoutMs, _cancellable.get(), [this](GVariant* reply, const GError* error) {
        if (reply == nullptr) {
          std::fprintf(stderr, "brisk: accessibility stays off: reading org.a11y.Status failed: %s\n",
                       error->message);
          return;
        }
        GVariantPtr properties(g_variant_get_child_value(reply, 0));
        readStatus(properties.get());
      });
}

void AccessibilityStatus::launcherVanished() {
  unsubscribe();
  // Clearing both flags matters because readStatus() keeps old values for properties it is not
  // given: the next launcher must not inherit them. If accessibility was already off, setEnabled()
  // returns without telling the listener.
  _isEnabled = _screenReaderEnabled = false;
  setEnabled(false);
}

void AccessibilityStatus::readStatus(GVariant* properties) {
  // A change signal may carry just one of the properties, so a missing one keeps its last value.
  // With IsEnabled true and ScreenReaderEnabled false, a signal that sets only the second to true
  // leaves the result true, and the listener hears nothing.
  _isEnabled = lookupBoolean(properties, "IsEnabled").value_or(_isEnabled);
  _screenReaderEnabled = lookupBoolean(properties, "ScreenReaderEnabled").value_or(_screenReaderEnabled);
  setEnabled(_isEnabled || _screenReaderEnabled);
}

void AccessibilityStatus::setEnabled(bool enabled) {
  if (enabled == _enabled) return;
  _enabled = enabled;
  // Turning on, off and on again gives generations 1, 2 and 3. A late reply to the first request
  // holds 1 and is dropped, although accessibility is on again; comparing `_enabled` alone would
  // let it through.
  const unsigned generation = ++_generation;
  if (!enabled) {
    _listener(std::nullopt);
    return;
  }
  // An address in the environment takes precedence over asking the launcher, and the listener then
  // runs at once instead of after a reply. An empty variable counts as unset.
  if (const char* address = std::getenv("AT_SPI_BUS_ADDRESS"); address != nullptr && *address != '\0') {
    _listener(address);
    return;
  }
  _thread.call(_bus.get(), kLauncherName, kLauncherPath, kLauncherInterface, "GetAddress", nullptr,
               G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, _cancellable.get(),
               [this, generation](GVariant* reply, const GError* error) {
                 if (generation != _generation) return;  // turned off (and maybe on) meanwhile
                 if (reply == nullptr) {
                   std::fprintf(stderr, "brisk: accessibility stays off: no address for its bus: %s\n",
                                error->message);
                   return;
                 }
                 const gchar* address = nullptr;
                 // The `&s` format lends a pointer into `reply` without copying, so the listener
                 // is given a string of its own.
                 g_variant_get(reply, "(&s)", &address);
                 _listener(std::string(address));
               });
}

void AccessibilityStatus::unsubscribe() {
  if (_subscription == 0) return;
  g_dbus_connection_signal_unsubscribe(_bus.get(), _subscription);
  _subscription = 0;
}

}  // namespace brisk::atspi
