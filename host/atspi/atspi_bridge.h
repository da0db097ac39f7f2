#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "host/atspi/key_offers.h"
#include "host/window_accessibility.h"
#include "host/window_geometry.h"
#include "render/view_tree.h"

namespace brisk {

class BusThread;

namespace atspi {
class BridgeSession;
}  // namespace atspi

/// Shows a window's view tree to screen readers on Linux, over AT-SPI2. It follows the accessibility
/// status on the session bus (org.a11y.Status), and only while that is on does it derive the semantics
/// tree, connect to the accessibility bus, register with its registry, answer clients and offer keys to
/// screen readers before the view tree sees them. All D-Bus work runs on the bus thread, so a missing,
/// slow or vanishing bus never holds up the UI thread; what a client asks of the UI (a press, focus)
/// reaches it through the scheduler.
///
/// With no session bus, or NO_AT_BRIDGE=1 in the environment, it does nothing at all, and keys go straight
/// to the tree. Make it on the UI thread after the scheduler has its wake-up function, and destroy it
/// before the view tree, and stop the bus thread before the tree's scheduler goes.
class AtspiBridge final : public WindowAccessibility {
 public:
  /// How long a key waits for screen readers to say whether they take it before it goes to the tree, by
  /// the tree's scheduler clock. Once a key has waited that long, keys stop waiting until screen readers
  /// answer within it again.
  static constexpr std::chrono::milliseconds kKeyTimeout{1500};

  AtspiBridge(ViewTree& tree, BusThread& thread, std::chrono::milliseconds keyTimeout = kKeyTimeout);
  AtspiBridge(const AtspiBridge&) = delete;
  AtspiBridge& operator=(const AtspiBridge&) = delete;
  /// Stops the semantics tree and ends the bridge's work on the bus thread, cancelling what is under way.
  ~AtspiBridge() override;

  /// Tells where the window is on screen and its scale, for extents in screen pixels.
  void setWindowGeometry(const WindowGeometry& geometry) override;
  /// While accessibility is on, asks screen readers first, one key at a time, and delivers the key unless
  /// one consumes it; the UI thread never waits for the answer (see atspi::KeyOffers). Off, delivers at
  /// once.
  void offerKey(const DeviceKey& key, std::function<void()> deliver) override;
  /// Whether the bridge watches the bus (false: no session bus, or switched off by the environment).
  bool active() const { return _session != nullptr; }

 private:
  /// Runs a task on the UI thread unless the bridge is gone by then; safe to call from the bus thread
  /// after the bridge is gone.
  using UiPoster = std::function<void(std::function<void()>)>;
  UiPoster uiPoster();
  void setSemanticsOn(bool on);
  void sendKey(const DeviceKey& key, std::function<void(atspi::KeyAnswer)> answered);

  ViewTree& _tree;
  BusThread& _thread;
  std::shared_ptr<int> _alive;  // tasks posted to the UI thread check it, as they may outlive the bridge
  atspi::BridgeSession* _session = nullptr;  // made, used and destroyed on the bus thread
  WindowGeometry _geometry;
  atspi::KeyOffers _keys;
};

}  // namespace brisk
