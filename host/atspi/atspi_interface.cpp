/*
 * Works out which interfaces a target offers by asking each one for its handlers, and holds the
 * parsing, error and clean-up helpers that the interface files share.
 */
#include "host/atspi/atspi_interface.h"

#include "core/assert.h"
#include "host/linux/bus_thread.h"

namespace brisk::atspi {

std::vector<const AtspiInterface*> interfacesOf(const Target& target) {
  std::vector<const AtspiInterface*> offered;
  // The cache is left out because it is served at its own path. The application, having no node,
  // gets no Action here, for instance.
  for (const AtspiInterface* interface : {&accessibleInterface(), &applicationInterface(),
                                          &componentInterface(), &actionInterface(), &textInterface()})
    if (interface->handlers(target) != nullptr) offered.push_back(interface);
  return offered;
}

GVariant* interfaceNamesValue(const Target& target) {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE_STRING_ARRAY);
  for (const AtspiInterface* interface : interfacesOf(target))
    g_variant_builder_add(&builder, "s", interface->name);
  return g_variant_builder_end(&builder);
}

GDBusNodeInfo* parseDescription(const char* xml) {
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(xml, nullptr);
  // Also guards describedBy(), which takes interfaces[0] without a check.
  BRISK_ASSERT(node != nullptr && node->interfaces != nullptr && node->interfaces[0] != nullptr,
               "An AT-SPI interface's description does not parse. Check its XML.");
  return node;
}

GVariant* unknownProperty(const gchar* property, GError** error) {
  g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", property);
  return nullptr;
}

void releaseRegistration(gpointer data) {
  auto* registration = static_cast<Registration*>(data);
  // Must come before the delete, since the thread pointer is read from the registration. The
  // delete may drop the last share of the objects.
  registration->thread->operationFinished();
  delete registration;
}

}  // namespace brisk::atspi
