#pragma once

#include <chrono>
#include <optional>

#include "core/platform_settings.h"

namespace brisk {

/// How long the desktop portal gets to answer before the app stays light.
inline constexpr std::chrono::milliseconds kPortalTimeout{200};

/// Asks the XDG desktop portal for the user's colour scheme ("org.freedesktop.appearance"
/// "color-scheme": 1 = prefer dark). Blocks for up to about `timeout`, so call it off the UI thread.
/// nullopt, silently, when there is no session bus or no portal answers in time; a reply of an unexpected
/// type is reported on stderr in one line and also gives nullopt.
std::optional<Brightness> readPortalBrightness(std::chrono::milliseconds timeout = kPortalTimeout);

}  // namespace brisk
