#pragma once

#include "host/atspi/accessible_objects.h"
#include "render/semantics.h"

namespace brisk::atspi {

// The AT-SPI events screen readers listen for, sent as D-Bus signals from the objects they concern.
// Sending only queues a message: a slow or stuck client never holds the bus thread up.

/// Sends the events that lead from `previous` (nullptr: nothing was shown yet) to `objects`' tree, which
/// `update` brought: the cache's additions and removals, children, names and texts, states, focus,
/// activation, bounds, and announcements of live regions (which change the announcer's notification).
void signalUpdate(AccessibleObjects& objects, const SemanticsSnapshot* previous,
                  const SemanticsUpdate& update);

/// Tells screen readers that the window is active, if it is, and where focus is: the events of an
/// activation, for a window that was active before they could hear of it.
void signalActivation(const AccessibleObjects& objects);

}  // namespace brisk::atspi
