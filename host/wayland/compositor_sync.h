#pragma once

#include <chrono>

struct wl_display;

namespace brisk {

/// Sends what is queued on `display` and waits, up to `bound`, until the compositor has handled all of it.
/// Returns whether it has; false at once when the connection is gone. Dispatches none of the display's own
/// events, which stay queued.
bool syncWithCompositor(wl_display* display, std::chrono::milliseconds bound);

}  // namespace brisk
