#pragma once

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/atspi/accessibility_status.h"
#include "host/atspi/accessible_server.h"
#include "host/atspi/key_offers.h"
#include "host/window_accessibility.h"
#include "host/window_geometry.h"
#include "render/semantics.h"

namespace brisk {
class BusThread;
}  // namespace brisk

namespace brisk::atspi {

/// The bridge's work on the bus thread: follows the accessibility status and, while it is on, keeps a
/// connection to the accessibility bus with the application's objects on it. A bus that goes away turns
/// the bridge off until the status changes again.
class BridgeSession {
 public:
  /// What the session asks of the UI thread; called on the bus thread, so hand over and return.
  struct Ui {
    /// Derive the semantics tree and send its updates (true), or stop (false).
    std::function<void(bool on)> setSemanticsOn;
    UiRequests requests;
  };

  /// `keyTimeoutMs`: how long the registry has to answer for a key.
  BridgeSession(BusThread& thread, Ui ui, int keyTimeoutMs);
  BridgeSession(const BridgeSession&) = delete;
  BridgeSession& operator=(const BridgeSession&) = delete;
  ~BridgeSession();

  /// A new semantics tree from the UI thread.
  void update(const SemanticsUpdate& update);
  void setGeometry(const WindowGeometry& geometry);
  /// Offers `key` to screen readers; `done` always runs, with their answer.
  void offerKey(const DeviceKey& key, std::function<void(KeyAnswer answer)> done);

 private:
  void statusChanged(std::optional<std::string> address);
  void connected(GObjectPtr<GDBusConnection> bus);
  void disconnect();

  BusThread& _thread;
  Ui _ui;
  int _keyTimeoutMs;
  GObjectPtr<GCancellable> _connecting;
  std::unique_ptr<AccessibleServer> _server;
  gulong _closedHandler = 0;
  bool _embedded = false;
  std::shared_ptr<const SemanticsSnapshot> _snapshot;
  WindowGeometry _geometry;
  // Last, so that its callbacks find everything above in place.
  AccessibilityStatus _status;
};

}  // namespace brisk::atspi
