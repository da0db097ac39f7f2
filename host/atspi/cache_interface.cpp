// org.a11y.atspi.Cache at kCachePath: every object at once, for clients that mirror the tree.

#include <string_view>

#include "host/atspi/atspi_interface.h"

namespace brisk::atspi {
namespace {

constexpr char kXml[] = R"xml(<node>
  <interface name="org.a11y.atspi.Cache">
    <method name="GetItems"><arg direction="out" type="a((so)(so)(so)iiassusau)"/></method>
  </interface>
</node>)xml";

// Answers GetItems, the one method in the XML, so the method name isn't checked. The application's
// item comes first, then one for each node of the snapshot; before the first tree the reply holds
// the application alone.
void methodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
                GDBusMethodInvocation* invocation, gpointer data) {
  const AccessibleObjects& objects = objectsOf(data);
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("a((so)(so)(so)iiassusau)"));
  g_variant_builder_add_value(&builder, cacheItem(objects, nullptr));
  if (objects.snapshot)
    for (const SemanticsNode& node : objects.snapshot->nodes())
      g_variant_builder_add_value(&builder, cacheItem(objects, &node));
  // A D-Bus reply is a tuple of its out arguments, so the array is wrapped in one; "@" takes the
  // finished array as it is.
  g_dbus_method_invocation_return_value(
      invocation, g_variant_new("(@a((so)(so)(so)iiassusau))", g_variant_builder_end(&builder)));
}

const GDBusInterfaceVTable kHandlers = {methodCall, nullptr, nullptr, {}};

}  // namespace

// Builds one cache entry, for the application when `node` is null. Both GetItems and the
// AddAccessible signal use it, so the field order and types must match the signature in the XML.
// The result is floating: the builder or tuple it is put into takes ownership.
GVariant* cacheItem(const AccessibleObjects& objects, const SemanticsNode* node) {
  const Target target = Target::of(node);
  return g_variant_new("(@(so)@(so)@(so)ii@as@su@s@au)", objects.referenceTo(target),
                       objects.reference(kRootPath), objects.parentOf(target), objects.indexInParent(target),
                       static_cast<int>(objects.childrenOf(target).size()), interfaceNamesValue(target),
                       stringValue(objects.nameOf(target)), static_cast<std::uint32_t>(roleOf(target)),
                       g_variant_new_string(""), stateValue(statesOf(target)));
}

const AtspiInterface& cacheInterface() {
  // Built on the first call and then shared; the lambda gives the same handlers for whatever
  // target it is asked about.
  static const AtspiInterface interface {
    "org.a11y.atspi.Cache", describedBy<kXml>, [](const Target&) { return &kHandlers; },
  };
  return interface;
}

}  // namespace brisk::atspi
