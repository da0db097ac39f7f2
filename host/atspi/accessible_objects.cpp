/*
 * Turns D-Bus object paths into Targets and answers what a Target's path, parent, children, name,
 * role and states are. A call comes in through targetOfCall(), which resolves the path against the
 * current snapshot; the resulting Target then feeds the other functions. Its node pointer points
 * into that snapshot, so it must not be used after the snapshot is let go. A null node means
 * either the application or an announcer, so the announcer is told apart before a null node is
 * taken for the application. The GVariants built here are floating, for the message or container
 * they go into to take over.
 */
#include "host/atspi/accessible_objects.h"

namespace brisk::atspi {

Target AccessibleObjects::resolve(std::string_view path) const {
  if (path == kAnnouncerBarPath) return {.found = true, .announcer = Announcer::statusBar};
  if (path == kAnnouncementPath) return {.found = true, .announcer = Announcer::notification};
  const auto id = idFromPath(path);
  if (!id) return {};
  // The application is found even before the first snapshot arrives, whereas a node id then
  // resolves to found == false.
  if (*id == kApplicationId) return {true, nullptr};
  const SemanticsNode* node = snapshot ? snapshot->find(*id) : nullptr;
  return {node != nullptr, node};
}

GVariant* AccessibleObjects::reference(const std::string& path) const {
  return g_variant_new("(so)", g_dbus_connection_get_unique_name(bus.get()), path.c_str());
}

GVariant* AccessibleObjects::referenceTo(const Target& target) const {
  return reference(pathOf(target));
}

GVariant* AccessibleObjects::parentOf(const Target& target) const {
  switch (target.announcer) {
    case Announcer::statusBar:
      return reference(pathOf(kWindowSemanticsId));
    case Announcer::notification:
      return reference(kAnnouncerBarPath);
    case Announcer::none:
      break;
  }
  // The desktop belongs to another bus connection, so its reference carries parentName;
  // reference() would put this connection's own name there.
  if (target.node == nullptr) return g_variant_new("(so)", parentName.c_str(), parentPath.c_str());
  return reference(pathOf(target.node->parent));
}

std::vector<SemanticsId> AccessibleObjects::childrenOf(const Target& target) const {
  if (target.announcer != Announcer::none) return {};
  if (target.node != nullptr) return target.node->children;
  if (!snapshot) return {};
  return {snapshot->root().id};
}

int AccessibleObjects::indexInParent(const Target& target) const {
  // The dereference relies on a non-null node having come out of snapshot. The application and
  // both announcers give -1.
  return target.node == nullptr ? -1 : snapshot->indexInParent(*target.node);
}

std::string AccessibleObjects::nameOf(const Target& target) const {
  if (target.announcer == Announcer::notification) return announcement;
  if (target.announcer == Announcer::statusBar) return {};
  if (target.node != nullptr) return target.node->name;
  if (snapshot && !snapshot->root().name.empty()) return snapshot->root().name;
  // The program name may be unset, and building a std::string from a null pointer is undefined,
  // hence the empty fallback.
  return g_get_prgname() != nullptr ? g_get_prgname() : "";
}

std::string pathOf(const Target& target) {
  switch (target.announcer) {
    case Announcer::statusBar:
      return kAnnouncerBarPath;
    case Announcer::notification:
      return kAnnouncementPath;
    case Announcer::none:
      break;
  }
  return pathOf(target.node == nullptr ? kApplicationId : target.node->id);
}

Role roleOf(const Target& target) {
  switch (target.announcer) {
    case Announcer::statusBar:
      return Role::statusBar;
    case Announcer::notification:
      return Role::notification;
    case Announcer::none:
      break;
  }
  return target.node == nullptr ? Role::application : roleOf(target.node->role);
}

StateSet statesOf(const Target& target) {
  if (target.node != nullptr) return statesOf(*target.node);
  if (target.announcer != Announcer::none) return kAnnouncerStates;
  return kNoStates;
}

GVariant* stringValue(const std::string& text) {
  // With an explicit length, validation also fails on an embedded NUL, so the c_str() branch never
  // cuts text short.
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
    return g_variant_new_string(text.c_str());
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  // The variant adopts the buffer, so it must not be freed here.
  return g_variant_new_take_string(valid);
}

GVariant* stateValue(const StateSet& set) {
  GVariant* words[] = {g_variant_new_uint32(set[0]), g_variant_new_uint32(set[1])};
  return g_variant_new_array(G_VARIANT_TYPE_UINT32, words, 2);
}

GVariant* attributesValue(const std::vector<std::pair<std::string, std::string>>& attributes) {
  GVariantBuilder builder;
  // Naming the full type lets an empty list still end as a valid, empty a{ss}.
  g_variant_builder_init(&builder, G_VARIANT_TYPE("a{ss}"));
  for (const auto& [name, value] : attributes)
    g_variant_builder_add(&builder, "{ss}", name.c_str(), value.c_str());
  return g_variant_builder_end(&builder);
}

void returnError(GDBusMethodInvocation* invocation, const char* name, const std::string& message) {
  // This call consumes the invocation, so a caller must not answer it again.
  g_dbus_method_invocation_return_dbus_error(invocation, name, message.c_str());
}

std::optional<Target> targetOfCall(const AccessibleObjects& objects, const gchar* path,
                                   GDBusMethodInvocation* invocation) {
  // An empty result means the error has already been sent, and the caller just returns, as
  // callOnObject does.
  const Target target = objects.resolve(path);
  if (target.found) return target;
  returnError(invocation, kUnknownObject, std::string("no object at ") + path);
  return std::nullopt;
}

}  // namespace brisk::atspi
