/*
 * Connects the window to the accessibility bridge and the preferences once all of them exist, and
 * disconnects it before they are destroyed, because the window outlives them.
 */
#include "host/desktop_session.h"

#include <utility>

namespace brisk {

DesktopSession::DesktopSession(std::unique_ptr<LinuxWindowHost> window,
                               GObjectPtr<GDBusConnection> sessionBus)
    : _window(std::move(window)),
      _busThread(std::move(sessionBus)),
      _accessibility(_window->viewTree(), _busThread),
      _preferences(_window->viewTree(), _busThread) {
  _window->setAccessibility(&_accessibility);
  _window->onWindowSystemSettingsChanged = [this] {
    _preferences.setWindowSystemAnimations(_window->windowSystemAnimations());
  };
  // The callback reports only later changes, so the present value is handed over here.
  _preferences.setWindowSystemAnimations(_window->windowSystemAnimations());
}

DesktopSession::~DesktopSession() {
  _window->onWindowSystemSettingsChanged = nullptr;
  _window->setAccessibility(nullptr);
}

}  // namespace brisk
