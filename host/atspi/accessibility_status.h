#pragma once

#include <gio/gio.h>

#include <functional>
#include <optional>
#include <string>

#include "host/linux/bus_thread.h"
#include "platform/glib_ptr.h"

namespace brisk::atspi {

/// Follows whether assistive technologies want applications to show themselves: the properties
/// IsEnabled and ScreenReaderEnabled of org.a11y.Status, served by the accessibility bus launcher as
/// org.a11y.Bus on the session bus. Starts nothing: while no launcher owns that name, accessibility is
/// off. Lives on the bus thread.
class AccessibilityStatus {
 public:
  /// Gets the accessibility bus's address when accessibility turns on and nullopt when it turns off.
  using Listener = std::function<void(std::optional<std::string> address)>;

  /// Starts following the status on the bus thread's session bus.
  AccessibilityStatus(BusThread& thread, Listener listener);
  AccessibilityStatus(const AccessibilityStatus&) = delete;
  AccessibilityStatus& operator=(const AccessibilityStatus&) = delete;
  ~AccessibilityStatus();

 private:
  void connected(GObjectPtr<GDBusConnection> bus);
  void launcherAppeared();
  void launcherVanished();
  void readStatus(GVariant* properties);
  void setEnabled(bool enabled);
  void unsubscribe();

  BusThread& _thread;
  Listener _listener;
  GObjectPtr<GCancellable> _cancellable;
  GObjectPtr<GDBusConnection> _bus;
  guint _watch = 0;
  guint _subscription = 0;
  bool _isEnabled = false;
  bool _screenReaderEnabled = false;
  bool _enabled = false;
  unsigned _generation = 0;  // bumped at each change, so that a late address reply is recognised
};

}  // namespace brisk::atspi
