#include "host/desktop_session.h"

#include <utility>

namespace brisk {

DesktopSession::DesktopSession(std::unique_ptr<LinuxWindowHost> window) : _window(std::move(window)) {
  if (_window->frameCount() > 0) {
    start();
  } else {
    _window->onFirstFrame = [this] { start(); };
  }
}

DesktopSession::~DesktopSession() {
  _window->onFirstFrame = nullptr;
  _window->onWindowSystemSettingsChanged = nullptr;
  _window->setAccessibility(nullptr);
}

void DesktopSession::start() {
  Services& services = _services.emplace(_window->viewTree());
  _window->setAccessibility(&services.accessibility);
  _window->onWindowSystemSettingsChanged = [this] {
    _services->preferences.setWindowSystemAnimations(_window->windowSystemAnimations());
  };
  _services->preferences.setWindowSystemAnimations(_window->windowSystemAnimations());
}

}  // namespace brisk
