#include "host/linux/desktop_preferences.h"

#include <utility>

#include "render/view_tree.h"

namespace brisk {

DesktopPreferences::DesktopPreferences(ViewTree& tree, BusThread& thread)
    : _tree(tree), _listener(thread, [this](const PortalSettings& settings) {
        // Told on the bus thread; the tree changes on its own. A task still queued when this goes away is
        // never run: the loop does not turn again once its host is being destroyed.
        _tree.scheduler().postFromAnyThread([this, settings] {
          _portal = settings;
          apply();
        });
      }) {}

void DesktopPreferences::setWindowSystemAnimations(std::optional<bool> animations) {
  _windowSystemAnimations = animations;
  apply();
}

void DesktopPreferences::apply() {
  PlatformSettings settings = _tree.platformSettings();
  if (_portal.brightness) settings.brightness = *_portal.brightness;
  settings.reduceMotion = _portal.animations == false || _windowSystemAnimations == false;
  if (settings != _tree.platformSettings()) _tree.setPlatformSettings(std::move(settings));
}

}  // namespace brisk
