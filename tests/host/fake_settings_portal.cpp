#include "tests/host/fake_settings_portal.h"

#include <gio/gio.h>

#include <stdexcept>

namespace brisk::testing {
namespace {

constexpr const char* kName = "org.freedesktop.portal.Desktop";
constexpr const char* kPath = "/org/freedesktop/portal/desktop";
constexpr const char* kInterface = "org.freedesktop.portal.Settings";
// GDBus checks incoming calls against this description, so handleCall() sees only ReadOne with two
// strings and needs no check of method or types.
constexpr const char* kIntrospection = R"(
<node>
  <interface name='org.freedesktop.portal.Settings'>
    <method name='ReadOne'>
      <arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='v' direction='out'/>
    </method>
    <signal name='SettingChanged'>
      <arg type='s'/><arg type='s'/><arg type='v'/>
    </signal>
  </interface>
</node>)";

// Takes over a floating value: packing it as "v" sinks the reference, so callers have nothing to
// release. The null destination broadcasts the signal.
void emitChange(GDBusConnection* connection, const char* settingsNamespace, const char* key,
                GVariant* value) {
  g_dbus_connection_emit_signal(connection, nullptr, kPath, kInterface, "SettingChanged",
                                g_variant_new("(ssv)", settingsNamespace, key, value), nullptr);
  // Blocks until the signal is written out, though listeners may not have handled it yet.
  g_dbus_connection_flush_sync(connection, nullptr, nullptr);
}

}  // namespace

void FakeSettingsPortal::handleCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                    GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
  const auto& portal = *static_cast<const FakeSettingsPortal*>(data);
  const gchar* key = nullptr;
  // The & formats borrow the strings from parameters, so nothing is freed. The namespace is
  // skipped, and the key alone picks the answer.
  g_variant_get(parameters, "(&s&s)", nullptr, &key);
  if (g_strcmp0(key, "enable-animations") == 0)
    return g_dbus_method_invocation_return_value(
        invocation, g_variant_new("(v)", g_variant_new_boolean(portal._animations)));
  if (g_strcmp0(key, "color-scheme") == 0)
    return g_dbus_method_invocation_return_value(
        invocation, g_variant_new("(v)", g_variant_new_uint32(portal._colorScheme)));
  // Any other key ends here, including the accent-color that announceOtherSetting() signals.
  g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.portal.Error.NotFound", key);
}

FakeSettingsPortal::FakeSettingsPortal(const std::string& busAddress, std::uint32_t colorScheme,
                                       bool animations)
    : _context(g_main_context_new()),
      _loop(g_main_loop_new(_context, FALSE)),
      _colorScheme(colorScheme),
      _animations(animations) {
  g_main_context_push_thread_default(_context);
  GError* error = nullptr;
  _connection = g_dbus_connection_new_for_address_sync(
      busAddress.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (_connection == nullptr) throw std::runtime_error(std::string("fake portal: ") + error->message);
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  // The property handlers are null because the interface declares no properties.
  static const GDBusInterfaceVTable kVTable{handleCall, nullptr, nullptr, {}};
  g_dbus_connection_register_object(_connection, kPath, node->interfaces[0], &kVTable, this, nullptr,
                                    nullptr);
  g_dbus_node_info_unref(node);
  // Registered while this context was the thread's default, so calls are served where serve() runs it.
  GVariant* reply = g_dbus_connection_call_sync(
      _connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
      g_variant_new("(su)", kName, 4u /* do not queue */), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1,
      nullptr, &error);
  // A context belongs to one thread at a time, so it is released here before serve() takes it on
  // the new thread.
  g_main_context_pop_thread_default(_context);
  if (reply == nullptr) throw std::runtime_error(std::string("fake portal: ") + error->message);
  g_variant_unref(reply);
  _thread = std::thread([this] { serve(); });
}

FakeSettingsPortal::~FakeSettingsPortal() {
  g_main_loop_quit(_loop);
  g_main_context_wakeup(_context);
  // Once joined, no handler can still be using this object or the connection released below.
  _thread.join();
  g_dbus_connection_close_sync(_connection, nullptr, nullptr);
  g_object_unref(_connection);
  g_main_loop_unref(_loop);
  g_main_context_unref(_context);
}

void FakeSettingsPortal::serve() {
  g_main_context_push_thread_default(_context);
  g_main_loop_run(_loop);
  g_main_context_pop_thread_default(_context);
}

void FakeSettingsPortal::setColorScheme(std::uint32_t colorScheme) {
  // Stored before the signal goes out, so a client that reads back on hearing it gets the new
  // value.
  _colorScheme = colorScheme;
  emitChange(_connection, "org.freedesktop.appearance", "color-scheme", g_variant_new_uint32(colorScheme));
}

void FakeSettingsPortal::setAnimations(bool animations) {
  _animations = animations;
  emitChange(_connection, "org.gnome.desktop.interface", "enable-animations",
             g_variant_new_boolean(animations));
}

// Shares its namespace with color-scheme, so a listener must compare the key as well to ignore it.
// No stored value changes.
void FakeSettingsPortal::announceOtherSetting() {
  emitChange(_connection, "org.freedesktop.appearance", "accent-color", g_variant_new_uint32(1));
}

}  // namespace brisk::testing
