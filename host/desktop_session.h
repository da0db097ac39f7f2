#pragma once

#include <functional>
#include <memory>

#include "host/atspi/atspi_bridge.h"
#include "host/host.h"
#include "host/linux/bus_thread.h"
#include "host/linux/desktop_preferences.h"
#include "host/linux/linux_window_host.h"

namespace brisk {

/// The application's window on a Linux desktop with what the desktop gives it besides: one bus thread,
/// the screen-reader bridge on it, which is offered the window's keys first and told where the window is,
/// and the user's choices (dark or light, whether to animate) from the settings portal and the window
/// system, applied to the view tree. Made once, for whichever window host runs; the Host calls go to that
/// window host.
class DesktopSession final : public Host {
 public:
  /// `sessionBus`: the connection start-up found the session bus answering on, for all the session's D-Bus
  /// work to share; without one, the session opens its own when it first needs it.
  explicit DesktopSession(std::unique_ptr<LinuxWindowHost> window,
                          GObjectPtr<GDBusConnection> sessionBus = nullptr);
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;
  ~DesktopSession() override;

  ViewTree& viewTree() override { return _window->viewTree(); }
  Scheduler& scheduler() override { return _window->scheduler(); }
  int run() override { return _window->run(); }
  bool runUntil(const std::function<bool()>& done, Duration timeout) override {
    return _window->runUntil(done, timeout);
  }
  bool isOpen() const override { return _window->isOpen(); }
  int frameCount() const override { return _window->frameCount(); }

 private:
  // The window outlives all that talks to it; the bus thread stops before the window's tree and scheduler
  // go.
  std::unique_ptr<LinuxWindowHost> _window;
  BusThread _busThread;
  AtspiBridge _accessibility;
  // Last, so that it stops telling before what it tells goes away.
  DesktopPreferences _preferences;
};

}  // namespace brisk
