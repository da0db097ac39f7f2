#pragma once

#include <functional>

#include "core/platform_settings.h"

namespace brisk {

/// Dark or light as the application draws on macOS: AppKit's effective appearance, which follows the
/// system setting unless the user chose one for the application. It has the shape of the Linux portal
/// follower so that the window host treats both alike, but AppKit answers at once: `changed` runs once,
/// before the constructor returns. Create it on the main thread after SDL's video subsystem has started,
/// which creates the application object.
class EffectiveAppearance {
 public:
  explicit EffectiveAppearance(const std::function<void(Brightness)>& changed);
};

}  // namespace brisk
