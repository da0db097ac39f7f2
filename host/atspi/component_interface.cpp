// org.a11y.atspi.Component: where each node is on screen, what lies at a point, and giving a node focus.

#include <string_view>

#include "host/atspi/atspi_interface.h"
#include "host/atspi/coordinates.h"

namespace brisk::atspi {
namespace {

constexpr std::uint32_t kWidgetLayer = 3;
constexpr std::uint32_t kWindowLayer = 7;

// GIO checks calls against this description, so the handler unpacks arguments without checking
// their types. A method added here needs a branch in methodCall, or its caller gets no answer from
// it.
constexpr char kXml[] = R"xml(<node>
  <interface name="org.a11y.atspi.Component">
    <method name="Contains">
      <arg direction="in" type="i"/><arg direction="in" type="i"/><arg direction="in" type="u"/>
      <arg direction="out" type="b"/>
    </method>
    <method name="GetAccessibleAtPoint">
      <arg direction="in" type="i"/><arg direction="in" type="i"/><arg direction="in" type="u"/>
      <arg direction="out" type="(so)"/>
    </method>
    <method name="GetExtents"><arg direction="in" type="u"/><arg direction="out" type="(iiii)"/></method>
    <method name="GetPosition">
      <arg direction="in" type="u"/><arg direction="out" type="i"/><arg direction="out" type="i"/>
    </method>
    <method name="GetSize"><arg direction="out" type="i"/><arg direction="out" type="i"/></method>
    <method name="GetLayer"><arg direction="out" type="u"/></method>
    <method name="GetMDIZOrder"><arg direction="out" type="n"/></method>
    <method name="GrabFocus"><arg direction="out" type="b"/></method>
    <method name="GetAlpha"><arg direction="out" type="d"/></method>
  </interface>
</node>)xml";

// Dereferences the target's node unchecked: componentInterface() offers these handlers only for
// targets that have one. Each branch must answer the invocation exactly once, which is why they
// all return right after doing so.
void methodCall(const AccessibleObjects& objects, const Target& target, std::string_view name,
                GVariant* parameters, GDBusMethodInvocation* invocation) {
  const SemanticsNode& node = *target.node;
  if (name == "Contains" || name == "GetAccessibleAtPoint") {
    gint32 x = 0;
    gint32 y = 0;
    guint32 type = 0;
    g_variant_get(parameters, "(iiu)", &x, &y, &type);
    // Node bounds and nodeAt() work in logical window coordinates, so the client's point is
    // converted before either test. An unknown coordinate type ends in an error reply, not in a
    // guess at the origin.
    const auto point = logicalPoint(objects, node, x, y, type);
    if (!point) return returnError(invocation, kInvalidArgs, badCoordType(type));
    if (name == "Contains")
      return g_dbus_method_invocation_return_value(invocation,
                                                   g_variant_new("(b)", node.bounds.contains(*point)));
    // The deepest node at the point, if it is this one or lies within it; else the null object.
    const SemanticsNode* hit = objects.snapshot->nodeAt(*point);
    // Climbs from the hit towards the root, looking for the node that was asked. If an image lies
    // in a button and the point is over the image, asking the button climbs from image to button
    // and returns the image. Asking a sibling of that button climbs past the root to null and
    // gives the null object, as does a point that hits nothing.
    const SemanticsNode* up = hit;
    while (up != nullptr && up != &node) up = objects.snapshot->find(up->parent);
    GVariant* found =
        up != nullptr ? objects.referenceTo(Target::of(hit)) : g_variant_new("(so)", "", kNullPath);
    // `found` is the (so) pair itself; the tuple around it makes it the reply's single argument.
    return g_dbus_method_invocation_return_value(invocation, g_variant_new_tuple(&found, 1));
  }
  if (name == "GetExtents" || name == "GetPosition") {
    guint32 type = 0;
    g_variant_get(parameters, "(u)", &type);
    // Both methods use the same box, so GetPosition agrees with the corner GetExtents gives for
    // the same type.
    const auto box = extents(objects, node, node.bounds, type);
    if (!box) return returnError(invocation, kInvalidArgs, badCoordType(type));
    // The doubled parentheses make one struct argument of four numbers, while GetPosition returns
    // two separate arguments, as the XML declares.
    return g_dbus_method_invocation_return_value(
        invocation, name == "GetExtents" ? g_variant_new("((iiii))", box->x, box->y, box->width, box->height)
                                         : g_variant_new("(ii)", box->x, box->y));
  }
  if (name == "GetSize") {
    // A size doesn't depend on an origin, so the call takes no coordinate type and window pixels
    // will do.
    const PixelRect box = windowPixels(objects.geometry, node.bounds);
    return g_dbus_method_invocation_return_value(invocation, g_variant_new("(ii)", box.width, box.height));
  }
  if (name == "GetLayer")
    return g_dbus_method_invocation_return_value(
        invocation, g_variant_new("(u)", node.role == SemanticRole::window ? kWindowLayer : kWidgetLayer));
  if (name == "GetMDIZOrder")
    return g_dbus_method_invocation_return_value(invocation, g_variant_new("(n)", gint16{0}));
  if (name == "GetAlpha") return g_dbus_method_invocation_return_value(invocation, g_variant_new("(d)", 1.0));
  if (name == "GrabFocus") {
    // Focus is only requested here, and the reply doesn't wait for it to move. True therefore
    // means that the node can take focus, not that it has it.
    if (node.focusable) objects.requests.focus(node.id);
    return g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", node.focusable));
  }
}

const GDBusInterfaceVTable kHandlers = {callOnObject<methodCall>, nullptr, nullptr, {}};

}  // namespace

const AtspiInterface& componentInterface() {
  // The application object has no node and so no place on screen; null handlers mark it as not
  // having this interface.
  static const AtspiInterface interface {
    "org.a11y.atspi.Component", describedBy<kXml>,
        [](const Target& target) { return target.node != nullptr ? &kHandlers : nullptr; },
  };
  return interface;
}

}  // namespace brisk::atspi
