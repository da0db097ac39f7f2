#pragma once

#include <memory>

#include "host/atspi/window_geometry.h"
#include "render/view_tree.h"

namespace brisk {

namespace atspi {
class BridgeSession;
class BusThread;
}  // namespace atspi

/// Shows a window's view tree to screen readers on Linux, over AT-SPI2. It follows the accessibility
/// status on the session bus (org.a11y.Status), and only while that is on does it derive the semantics
/// tree, connect to the accessibility bus, register with its registry and answer clients. All D-Bus work
/// runs on a thread of its own, so a missing, slow or vanishing bus never holds up the UI thread; what a
/// client asks of the UI (a press, focus) reaches it through the scheduler.
///
/// With no session bus, or NO_AT_BRIDGE=1 in the environment, it does nothing at all. Make it on the UI
/// thread after the scheduler has its wake-up function, and destroy it before the view tree.
class AtspiBridge {
 public:
  explicit AtspiBridge(ViewTree& tree);
  AtspiBridge(const AtspiBridge&) = delete;
  AtspiBridge& operator=(const AtspiBridge&) = delete;
  /// Stops the semantics tree and the bus thread; waits at most a moment for operations under way.
  ~AtspiBridge();

  /// Tells where the window is on screen and its scale, for extents in screen pixels.
  void setWindowGeometry(const atspi::WindowGeometry& geometry);
  /// Whether the bridge watches the bus (false: no session bus, or switched off by the environment).
  bool active() const { return _thread != nullptr; }

 private:
  void setSemanticsOn(bool on);

  ViewTree& _tree;
  std::shared_ptr<int> _alive;  // tasks posted to the UI thread check it, as they may outlive the bridge
  std::unique_ptr<atspi::BusThread> _thread;
  atspi::BridgeSession* _session = nullptr;  // made, used and destroyed on the bus thread
  atspi::WindowGeometry _geometry;
};

}  // namespace brisk
