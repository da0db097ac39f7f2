#pragma once

#include "core/color.h"

namespace brisk::testing {

/// `over` composited onto an opaque `under`, rounded per channel: what a translucent layer should give.
Color blend(Color over, Color under);

/// True when no colour channel of `a` and `b` differs by more than `tolerance` (0–255).
bool nearColor(Color a, Color b, int tolerance = 1);

}  // namespace brisk::testing
