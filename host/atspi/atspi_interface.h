#pragma once

#include <gio/gio.h>

#include <memory>
#include <string_view>
#include <vector>

#include "host/atspi/accessible_objects.h"

namespace brisk {
class BusThread;
}  // namespace brisk

namespace brisk::atspi {

/// One AT-SPI interface as this bridge serves it, each from a file of its own: its D-Bus description,
/// holding only the members it implements (so that GIO itself refuses any other call, and any call with
/// the wrong arguments, with a D-Bus error), and its handlers. The handlers' user data is a Registration.
struct AtspiInterface {
  const char* name;
  /// The description, parsed once and kept for the process's life: GIO holds on to it while exported.
  GDBusInterfaceInfo* (*info)();
  /// The handler table for `target`, or nullptr when the target does not offer the interface.
  const GDBusInterfaceVTable* (*handlers)(const Target& target);
};

const AtspiInterface& accessibleInterface();
const AtspiInterface& applicationInterface();
const AtspiInterface& componentInterface();
const AtspiInterface& actionInterface();
const AtspiInterface& textInterface();
/// The cache at kCachePath, apart from the objects.
const AtspiInterface& cacheInterface();

/// The interfaces that `target` offers, in the order GetInterfaces lists them.
std::vector<const AtspiInterface*> interfacesOf(const Target& target);
GVariant* interfaceNamesValue(const Target& target);
/// One entry of Cache.GetItems and of the cache's AddAccessible signal: the application (nullptr) or a node.
GVariant* cacheItem(const AccessibleObjects& objects, const SemanticsNode* node);

/// `xml`, a <node> holding one <interface>; keep it for the process's life.
GDBusNodeInfo* parseDescription(const char* xml);

/// The one interface that `Xml` describes, parsed at the first call and kept for the process's life.
template <const char* Xml>
GDBusInterfaceInfo* describedBy() {
  static GDBusNodeInfo* const description = parseDescription(Xml);
  return description->interfaces[0];
}

/// What handles a call on one object: the objects, the object called, the method's name, the call's
/// parameters and the invocation to answer.
using ObjectCallHandler = void (*)(const AccessibleObjects& objects, const Target& target,
                                   std::string_view method, GVariant* parameters,
                                   GDBusMethodInvocation* invocation);

/// A property getter's answer for a property it does not have: nullptr, with the D-Bus error in `error`.
GVariant* unknownProperty(const gchar* property, GError** error);

/// The user data of GIO's registrations: a share of the objects, released by GIO's destroy notify once
/// no call can reach them any more. Counted as an operation of the bus thread until then.
struct Registration {
  std::shared_ptr<AccessibleObjects> objects;
  BusThread* thread;
};
/// The GDestroyNotify for a Registration.
void releaseRegistration(gpointer registration);
inline AccessibleObjects& objectsOf(gpointer registration) {
  return *static_cast<Registration*>(registration)->objects;
}

/// GIO's method-call handler for `Handle`: finds the object called, answers a call on one that is gone with
/// a D-Bus error, and hands the rest to `Handle`.
template <ObjectCallHandler Handle>
void callOnObject(GDBusConnection*, const gchar*, const gchar* path, const gchar*, const gchar* method,
                  GVariant* parameters, GDBusMethodInvocation* invocation, gpointer registration) {
  const AccessibleObjects& objects = objectsOf(registration);
  if (const auto target = targetOfCall(objects, path, invocation))
    Handle(objects, *target, method, parameters, invocation);
}

}  // namespace brisk::atspi
