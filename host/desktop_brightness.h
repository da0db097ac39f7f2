#pragma once

#include <functional>

#include "core/platform_settings.h"
#include "render/view_tree.h"

namespace brisk {

/// Gives `tree` the desktop's dark or light; only the views that looked it up are rebuilt.
void setBrightness(ViewTree& tree, Brightness brightness);

/// For a follower of the desktop's dark or light that tells of it on a thread of its own: hands each
/// change to `tree` on the UI thread, through its scheduler.
std::function<void(Brightness)> brightnessFromAnyThread(ViewTree& tree);

}  // namespace brisk
