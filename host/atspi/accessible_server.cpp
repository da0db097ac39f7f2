/*
 * Serves the semantics tree on the accessibility bus and announces its changes. The constructor
 * registers the subtree of nodes and the cache object, embed() introduces the application to the
 * registry, and update() swaps in a new snapshot and signals the difference. GIO's subtree
 * callbacks and the server share one set of objects, so a look-up sees the latest snapshot without
 * a new registration.
 */
#include "host/atspi/accessible_server.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "host/atspi/atspi_interface.h"
#include "host/atspi/event_signals.h"
#include "host/linux/bus_thread.h"

namespace brisk::atspi {
namespace {

constexpr const char* kRegistryName = "org.a11y.atspi.Registry";
constexpr const char* kSocketInterface = "org.a11y.atspi.Socket";
constexpr int kEmbedTimeoutMs = 5000;

// The subtree below kObjectsPath: "root" and one object per semantics node, looked up on every call, so
// that the tree can change without registering anything again.

Target targetOfNode(gpointer data, const gchar* node) {
  // GIO passes null for the subtree's own path, which names no accessible object.
  if (node == nullptr) return {};
  return objectsOf(data).resolve(std::string(kObjectsPath) + "/" + node);
}

// Lists the children for introspection: "root", then the decimal id of each node, so node 7
// appears as "7". GIO frees the list and its strings, hence the copies.
gchar** enumerate(GDBusConnection*, const gchar*, const gchar*, gpointer data) {
  const AccessibleObjects& objects = objectsOf(data);
  GPtrArray* names = g_ptr_array_new();
  g_ptr_array_add(names, g_strdup("root"));
  if (objects.snapshot)
    for (const SemanticsNode& node : objects.snapshot->nodes())
      g_ptr_array_add(names, g_strdup(std::to_string(node.id).c_str()));
  // GIO finds the end of the list by this null entry.
  g_ptr_array_add(names, nullptr);
  // FALSE frees the wrapper alone and hands the array of names to the caller.
  return reinterpret_cast<gchar**>(g_ptr_array_free(names, FALSE));
}

// Null tells GIO that no such object exists. Otherwise the list holds the interfaces this target
// offers, so it can differ from node to node.
GDBusInterfaceInfo** introspect(GDBusConnection*, const gchar*, const gchar*, const gchar* node,
                                gpointer data) {
  const Target target = targetOfNode(data, node);
  if (!target.found) return nullptr;
  const std::vector<const AtspiInterface*> interfaces = interfacesOf(target);
  // The extra zeroed slot ends the list. GIO releases each entry along with the array, so every
  // shared description gets its own reference first.
  auto** infos = g_new0(GDBusInterfaceInfo*, interfaces.size() + 1);
  for (std::size_t i = 0; i < interfaces.size(); ++i)
    infos[i] = g_dbus_interface_info_ref(interfaces[i]->info());
  return infos;
}

// Picks the handlers for one call. The registration data is passed on through userData, so that
// the handlers can reach the same objects; an interface the target does not offer yields null, and
// GIO answers the call with an error.
const GDBusInterfaceVTable* dispatch(GDBusConnection*, const gchar*, const gchar*, const gchar* interface,
                                     const gchar* node, gpointer* userData, gpointer data) {
  const Target target = targetOfNode(data, node);
  if (!target.found) return nullptr;
  for (const AtspiInterface* offered : interfacesOf(target)) {
    if (std::string_view(offered->name) != interface) continue;
    *userData = data;
    return offered->handlers(target);
  }
  return nullptr;
}

const GDBusSubtreeVTable kSubtree = {enumerate, introspect, dispatch, {}};

}  // namespace

AccessibleServer::AccessibleServer(BusThread& thread, GObjectPtr<GDBusConnection> bus, UiRequests requests)
    : _thread(thread),
      _objects(std::make_shared<AccessibleObjects>(
          AccessibleObjects{.bus = std::move(bus), .requests = std::move(requests)})),
      _cancellable(g_cancellable_new()) {
  // Each registration holds a share of the objects until GIO's destroy notify, which comes only once no
  // call it queued can reach them; the bus thread waits for that before it ends.
  const auto share = [this] {
    // Runs once for each registration, since GIO releases the two separately and each release
    // needs its own start to balance.
    _thread.operationStarted();
    return new Registration{_objects, &_thread};
  };
  // With this flag GIO calls dispatch without first asking enumerate for the list, so a call costs
  // one look-up instead of a listing of the whole tree.
  _subtree = g_dbus_connection_register_subtree(this->bus(), kObjectsPath, &kSubtree,
                                                G_DBUS_SUBTREE_FLAGS_DISPATCH_TO_UNENUMERATED_NODES, share(),
                                                releaseRegistration, nullptr);
  // The cache is no node of the tree, but handlers() takes a target, so it is given the
  // application's.
  const Target cache{true, nullptr};
  _cache = g_dbus_connection_register_object(this->bus(), kCachePath, cacheInterface().info(),
                                             cacheInterface().handlers(cache), share(), releaseRegistration,
                                             nullptr);
}

// Cancels a pending embed() first, then withdraws the registrations while the connection is open,
// and closes it last. An id of zero means that registration did not succeed and there is nothing
// to withdraw.
AccessibleServer::~AccessibleServer() {
  g_cancellable_cancel(_cancellable.get());
  if (_subtree != 0) g_dbus_connection_unregister_subtree(this->bus(), _subtree);
  if (_cache != 0) g_dbus_connection_unregister_object(this->bus(), _cache);
  g_dbus_connection_close(bus(), nullptr, nullptr, nullptr);
}

// Offers this application's root object to the registry and gets back the desktop object that
// becomes its parent. Until the reply arrives, or if the call fails, the parent stays an empty
// name with the null path.
void AccessibleServer::embed() {
  _thread.call(bus(), kRegistryName, kRootPath, kSocketInterface, "Embed",
               g_variant_new("((so))", g_dbus_connection_get_unique_name(bus()), kRootPath),
               G_VARIANT_TYPE("((so))"), G_DBUS_CALL_FLAGS_NONE, kEmbedTimeoutMs, _cancellable.get(),
               [this](GVariant* reply, const GError* error) {
                 if (reply == nullptr) {
                   std::fprintf(stderr, "brisk: screen readers will not find this application: %s\n",
                                error->message);
                   return;
                 }
                 const gchar* name = nullptr;
                 const gchar* path = nullptr;
                 // Both strings are borrowed from the reply; the assignments below copy them
                 // before it goes away.
                 g_variant_get(reply, "((&s&o))", &name, &path);
                 _objects->parentName = name;
                 _objects->parentPath = path;
                 // A window that was active before the registry knew the application was never announced.
                 signalActivation(*_objects);
               });
}

void AccessibleServer::update(const SemanticsUpdate& update) {
  // The new tree is in place before signals go out, so a client that reacts to one reads current
  // data. The local share keeps the old tree alive for the comparison.
  const std::shared_ptr<const SemanticsSnapshot> previous =
      std::exchange(_objects->snapshot, update.snapshot);
  // The previous snapshot is null on the first update.
  signalUpdate(*_objects, previous.get(), update);
}

}  // namespace brisk::atspi
