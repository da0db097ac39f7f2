#pragma once

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <string>

#include "host/atspi/bus_thread.h"
#include "host/atspi/window_geometry.h"
#include "platform/glib_ptr.h"
#include "render/semantics.h"

namespace brisk::atspi {

/// What the server asks of the UI thread. Called on the bus thread: hand the work over, never wait.
struct UiRequests {
  std::function<void(SemanticsId)> press;
  std::function<void(SemanticsId)> focus;
};

/// The application's accessible objects on the accessibility bus: the application at
/// /org/a11y/atspi/accessible/root, one object per semantics node below it, and the cache. It answers
/// from the latest snapshot, turns semantics events into AT-SPI signals, and refuses anything it does not
/// know with a D-Bus error. Lives on the bus thread.
class AccessibleServer {
 public:
  /// Exports the objects on `bus`; nothing is announced until embed().
  AccessibleServer(BusThread& thread, GObjectPtr<GDBusConnection> bus, UiRequests requests);
  AccessibleServer(const AccessibleServer&) = delete;
  AccessibleServer& operator=(const AccessibleServer&) = delete;
  /// Withdraws the objects and closes the connection.
  ~AccessibleServer();

  /// Registers the application with the registry (Socket.Embed), which lists it on the desktop.
  void embed();
  /// Takes the new tree and signals the update's events.
  void update(const SemanticsUpdate& update);
  void setGeometry(const WindowGeometry& geometry) { _geometry = geometry; }
  GDBusConnection* bus() const { return _bus.get(); }

 private:
  class Dispatch;
  friend class Dispatch;

  void signalEvent(const SemanticsEvent& event);
  /// Tells caches that `node` and everything below it in `tree` arrived or went.
  void signalSubtree(const SemanticsSnapshot& tree, const SemanticsNode& node, bool added);
  /// Emits an AT-SPI event signal from the object at `path`; takes a floating `data`.
  void emit(const std::string& path, const char* interface, const char* member, const char* detail,
            int detail1, int detail2, GVariant* data);

  BusThread& _thread;
  GObjectPtr<GDBusConnection> _bus;
  UiRequests _requests;
  GObjectPtr<GCancellable> _cancellable;
  std::shared_ptr<const SemanticsSnapshot> _snapshot;
  WindowGeometry _geometry;
  std::string _parentName;  // the registry's desktop, once embedded
  std::string _parentPath = "/org/a11y/atspi/null";
  int _applicationId = 0;
  guint _subtree = 0;
  guint _cache = 0;
};

}  // namespace brisk::atspi
