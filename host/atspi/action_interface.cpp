// org.a11y.atspi.Action: the one action a pressable node offers, "click".

#include <string_view>

#include "host/atspi/atspi_interface.h"

namespace brisk::atspi {
namespace {

constexpr const char* kClickAction = "click";

constexpr char kXml[] = R"xml(<node>
  <interface name="org.a11y.atspi.Action">
    <property name="NActions" type="i" access="read"/>
    <method name="GetDescription"><arg direction="in" type="i"/><arg direction="out" type="s"/></method>
    <method name="GetName"><arg direction="in" type="i"/><arg direction="out" type="s"/></method>
    <method name="GetLocalizedName"><arg direction="in" type="i"/><arg direction="out" type="s"/></method>
    <method name="GetKeyBinding"><arg direction="in" type="i"/><arg direction="out" type="s"/></method>
    <method name="GetActions"><arg direction="out" type="a(sss)"/></method>
    <method name="DoAction"><arg direction="in" type="i"/><arg direction="out" type="b"/></method>
  </interface>
</node>)xml";

// Runs behind callOnObject, which has already resolved the target. Each path answers the
// invocation exactly once, the error path included.
void methodCall(const AccessibleObjects& objects, const Target& target, std::string_view name,
                GVariant* parameters, GDBusMethodInvocation* invocation) {
  // Handled before the index is read, because GetActions has no arguments and "(i)" would not
  // match its empty tuple. The trailing comma in the format makes a one-element tuple around the
  // array, which is the shape a D-Bus reply body needs.
  if (name == "GetActions")
    return g_dbus_method_invocation_return_value(invocation,
                                                 g_variant_new_parsed("([(%s, '', '')],)", kClickAction));
  gint32 index = 0;
  g_variant_get(parameters, "(i)", &index);
  if (index != 0)
    return returnError(invocation, kInvalidArgs,
                       "no action at index " + std::to_string(index) + "; the object has one");
  if (name == "DoAction") {
    // The press is only handed to the UI thread, so TRUE says that the request was passed on, not
    // that the press has happened.
    objects.requests.press(target.node->id);
    return g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", TRUE));
  }
  // GetName and GetLocalizedName both fall through to "click"; the other two answer with an empty
  // string.
  const char* text = name == "GetKeyBinding" || name == "GetDescription" ? "" : kClickAction;
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(s)", text));
}

GVariant* getProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* property,
                      GError** error, gpointer) {
  // This count, the index check in methodCall and the list from GetActions must agree, so a second
  // action means changing all three.
  if (std::string_view(property) == "NActions") return g_variant_new_int32(1);
  return unknownProperty(property, error);
}

// No setter is needed, as the description declares NActions read-only.
const GDBusInterfaceVTable kHandlers = {callOnObject<methodCall>, getProperty, nullptr, {}};

}  // namespace

const AtspiInterface& actionInterface() {
  static const AtspiInterface interface {
    "org.a11y.atspi.Action", describedBy<kXml>, [](const Target& target) {
      return target.node != nullptr && target.node->pressable ? &kHandlers : nullptr;
    },
  };
  return interface;
}

}  // namespace brisk::atspi
