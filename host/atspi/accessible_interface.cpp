// org.a11y.atspi.Accessible: the tree itself (name, role, states, parent and children), for the application
// and every node.

#include <string_view>

#include "host/atspi/atspi_interface.h"

namespace brisk::atspi {
namespace {

// An array rather than a pointer, because it is passed as a template argument to describedBy,
// which a pointer to a string literal cannot be. GDBus dispatches by this description: a method or
// property added here also needs a branch in methodCall() or getProperty(), and its type must
// match the value built there.
constexpr char kXml[] = R"xml(<node>
  <interface name="org.a11y.atspi.Accessible">
    <property name="Name" type="s" access="read"/>
    <property name="Description" type="s" access="read"/>
    <property name="Parent" type="(so)" access="read"/>
    <property name="ChildCount" type="i" access="read"/>
    <property name="Locale" type="s" access="read"/>
    <property name="AccessibleId" type="s" access="read"/>
    <method name="GetChildAtIndex"><arg direction="in" type="i"/><arg direction="out" type="(so)"/></method>
    <method name="GetChildren"><arg direction="out" type="a(so)"/></method>
    <method name="GetIndexInParent"><arg direction="out" type="i"/></method>
    <method name="GetRelationSet"><arg direction="out" type="a(ua(so))"/></method>
    <method name="GetRole"><arg direction="out" type="u"/></method>
    <method name="GetRoleName"><arg direction="out" type="s"/></method>
    <method name="GetLocalizedRoleName"><arg direction="out" type="s"/></method>
    <method name="GetState"><arg direction="out" type="au"/></method>
    <method name="GetAttributes"><arg direction="out" type="a{ss}"/></method>
    <method name="GetApplication"><arg direction="out" type="(so)"/></method>
    <method name="GetInterfaces"><arg direction="out" type="as"/></method>
  </interface>
</node>)xml";

// Answers one call on an already resolved target. GetChildAtIndex replies by itself because it can
// fail; the other branches only set `value`, which the last line sends. A declared method without
// a branch would reach that line with `value` still null.
void methodCall(const AccessibleObjects& objects, const Target& target, std::string_view name,
                GVariant* parameters, GDBusMethodInvocation* invocation) {
  if (name == "GetChildAtIndex") {
    gint32 index = 0;
    g_variant_get(parameters, "(i)", &index);
    const std::vector<SemanticsId> children = objects.childrenOf(target);
    // With three children, indices 0 to 2 pass, while 3 and -1 get the error reply.
    if (index < 0 || static_cast<std::size_t>(index) >= children.size())
      return returnError(invocation, kInvalidArgs,
                         "no child at index " + std::to_string(index) + "; the object has " +
                             std::to_string(children.size()));
    // The `@` takes the finished reference as it is, and the outer parentheses form the tuple that
    // a D-Bus reply has to be.
    return g_dbus_method_invocation_return_value(
        invocation, g_variant_new("(@(so))", objects.reference(pathOf(children[index]))));
  }
  GVariant* value = nullptr;
  if (name == "GetChildren") {
    // The full array type is given up front, so an object without children still yields a valid
    // empty array.
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a(so)"));
    for (const SemanticsId child : objects.childrenOf(target))
      g_variant_builder_add_value(&builder, objects.reference(pathOf(child)));
    value = g_variant_builder_end(&builder);
  } else if (name == "GetIndexInParent") {
    value = g_variant_new_int32(objects.indexInParent(target));
  } else if (name == "GetRelationSet") {
    // No relations are reported for any object. The element type has to be spelled out, since an
    // empty array has no element to take it from.
    value = g_variant_new_array(G_VARIANT_TYPE("(ua(so))"), nullptr, 0);
  } else if (name == "GetRole") {
    value = g_variant_new_uint32(static_cast<std::uint32_t>(roleOf(target)));
  } else if (name == "GetRoleName" || name == "GetLocalizedRoleName") {
    // Both names get the same text; no translation takes place here.
    value = g_variant_new_string(roleName(roleOf(target)));
  } else if (name == "GetState") {
    value = stateValue(statesOf(target));
  } else if (name == "GetAttributes") {
    // A target without a node has nothing to read attributes from and answers with an empty set.
    value = attributesValue(target.node ? attributesOf(*target.node) : Attributes{});
  } else if (name == "GetApplication") {
    value = objects.reference(kRootPath);
  } else if (name == "GetInterfaces") {
    value = interfaceNamesValue(target);
  }
  // Wraps the single result in a one-element tuple, so GetRole's `u` leaves as `(u)`, and the
  // tuple takes over the floating reference to `value`.
  g_dbus_method_invocation_return_value(invocation, g_variant_new_tuple(&value, 1));
}

// Unlike methodCall(), this gets only a path from GDBus and must resolve it itself. Each failure
// returns null with `error` set, which is how GDBus expects a failed read to be reported.
GVariant* getProperty(GDBusConnection*, const gchar*, const gchar* path, const gchar*, const gchar* property,
                      GError** error, gpointer data) {
  const AccessibleObjects& objects = objectsOf(data);
  const Target target = objects.resolve(path);
  if (!target.found) {
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_OBJECT, "no object at %s", path);
    return nullptr;
  }
  const std::string_view name(property);
  if (name == "Name") return stringValue(objects.nameOf(target));
  if (name == "Description" || name == "AccessibleId") return g_variant_new_string("");
  if (name == "Parent") return objects.parentOf(target);
  // Counts the same list that GetChildAtIndex indexes, so as long as the tree stays unchanged, a
  // count of 3 means that 0 to 2 are valid there.
  if (name == "ChildCount")
    return g_variant_new_int32(static_cast<gint32>(objects.childrenOf(target).size()));
  if (name == "Locale") return g_variant_new_string(kLocale);
  return unknownProperty(property, error);
}

// The null entry is the property setter: every property in kXml is read-only, so there is nothing
// to set.
const GDBusInterfaceVTable kHandlers = {callOnObject<methodCall>, getProperty, nullptr, {}};

}  // namespace

// Built on the first call and shared from then on, so the returned reference stays valid. The
// lambda ignores its target, which means that every object gets these handlers.
const AtspiInterface& accessibleInterface() {
  static const AtspiInterface interface {
    "org.a11y.atspi.Accessible", describedBy<kXml>, [](const Target&) { return &kHandlers; },
  };
  return interface;
}

}  // namespace brisk::atspi
