#pragma once

#include <gio/gio.h>

#include <functional>

#include "host/atspi/key_offers.h"
#include "host/window_accessibility.h"

namespace brisk {
class BusThread;
}  // namespace brisk

namespace brisk::atspi {

/// Offers `key` to screen readers through the registry's DeviceEventController (NotifyListenersSync on
/// `bus`), waiting at most `timeoutMs` for the answer. `done` always runs, with the answer: none when the
/// time ran out, passed when the registry is missing or fails. Bus thread only.
void notifyKeyListeners(BusThread& thread, GDBusConnection* bus, const DeviceKey& key, int timeoutMs,
                        std::function<void(KeyAnswer answer)> done);

/// The key event as the registry reads it, (uiiiisb): type (0 press, 1 release), keysym, keycode,
/// modifiers, time, the text it types or else its keysym's name ("Tab", "KP_Enter"), and whether that is
/// text. Floating.
GVariant* keyEventValue(const DeviceKey& key);

}  // namespace brisk::atspi
