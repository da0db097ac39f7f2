#pragma once

#include <gio/gio.h>

#include <memory>

#include "host/atspi/accessible_objects.h"
#include "host/window_geometry.h"
#include "platform/glib_ptr.h"
#include "render/semantics.h"

namespace brisk {
class BusThread;
}  // namespace brisk

namespace brisk::atspi {

/// The application's accessible objects on the accessibility bus: the application at kRootPath, one
/// object per semantics node below it, and the cache, each answered by the file of its AT-SPI interface
/// from the latest tree. Turns semantics updates into AT-SPI events. Lives on the bus thread.
class AccessibleServer {
 public:
  /// Exports the objects on `bus`; nothing is announced until embed().
  AccessibleServer(BusThread& thread, GObjectPtr<GDBusConnection> bus, UiRequests requests);
  AccessibleServer(const AccessibleServer&) = delete;
  AccessibleServer& operator=(const AccessibleServer&) = delete;
  /// Withdraws the objects and closes the connection. Calls GIO has already queued still find the
  /// objects: GIO's registrations share them until it lets go.
  ~AccessibleServer();

  /// Registers the application with the registry (Socket.Embed), which lists it on the desktop; then
  /// tells screen readers which window is active and where focus is.
  void embed();
  /// Takes the new tree and signals the update's events.
  void update(const SemanticsUpdate& update);
  void setGeometry(const WindowGeometry& geometry) { _objects->geometry = geometry; }
  GDBusConnection* bus() const { return _objects->bus.get(); }

 private:
  BusThread& _thread;
  std::shared_ptr<AccessibleObjects> _objects;
  GObjectPtr<GCancellable> _cancellable;
  guint _subtree = 0;
  guint _cache = 0;
};

}  // namespace brisk::atspi
