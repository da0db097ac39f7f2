// org.a11y.atspi.Application: the toolkit, the locale, and the id the registry gives the application.

#include <string_view>

#include "host/atspi/atspi_interface.h"

namespace brisk::atspi {
namespace {

constexpr const char* kToolkitName = "Brisk";
constexpr const char* kToolkitVersion = "1.0";
constexpr const char* kAtspiVersion = "2.1";

constexpr char kXml[] = R"xml(<node>
  <interface name="org.a11y.atspi.Application">
    <property name="ToolkitName" type="s" access="read"/>
    <property name="Version" type="s" access="read"/>
    <property name="AtspiVersion" type="s" access="read"/>
    <property name="Id" type="i" access="readwrite"/>
    <method name="GetLocale"><arg direction="in" type="u"/><arg direction="out" type="s"/></method>
  </interface>
</node>)xml";

// The reply is the same whatever locale category the argument asks for. GetLocale is the one
// method that kXml declares, so GIO lets no other name through to this handler, where it would go
// unanswered.
void methodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant*,
                GDBusMethodInvocation* invocation, gpointer) {
  if (std::string_view(method) == "GetLocale")
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(s)", kLocale));
}

GVariant* getProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* property,
                      GError** error, gpointer data) {
  const std::string_view name(property);
  if (name == "ToolkitName") return g_variant_new_string(kToolkitName);
  if (name == "Version") return g_variant_new_string(kToolkitVersion);
  if (name == "AtspiVersion") return g_variant_new_string(kAtspiVersion);
  // Reads 0 until a client has written an id through setProperty.
  if (name == "Id") return g_variant_new_int32(objectsOf(data).applicationId);
  return unknownProperty(property, error);
}

gboolean setProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* property,
                     GVariant* value, GError** error, gpointer data) {
  if (std::string_view(property) == "Id") {
    // GIO has checked the value against the declared type "i" before calling, so it can be read
    // without a type test. No lock is taken, as the objects belong to the bus thread.
    objectsOf(data).applicationId = g_variant_get_int32(value);
    return TRUE;
  }
  g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_PROPERTY_READ_ONLY, "%s is read-only", property);
  return FALSE;
}

// Takes methodCall directly rather than through callOnObject, since no answer here depends on a
// node in the tree.
const GDBusInterfaceVTable kHandlers = {methodCall, getProperty, setProperty, {}};

}  // namespace

const AtspiInterface& applicationInterface() {
  // isApplication() also requires found, so a default-made Target, whose node is null too, does
  // not get this interface.
  static const AtspiInterface interface {
    "org.a11y.atspi.Application", describedBy<kXml>,
        [](const Target& target) { return target.isApplication() ? &kHandlers : nullptr; },
  };
  return interface;
}

}  // namespace brisk::atspi
