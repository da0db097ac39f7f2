#pragma once

#include <optional>

#include "core/geometry.h"

namespace brisk {

/// The buffer pixels that `area` (logical pixels) touches at `devicePixelRatio`, rounded outwards so that
/// partly covered pixels count, and clipped to `bounds`. nullopt when nothing is left.
std::optional<PixelRect> bufferRect(const Rect& area, double devicePixelRatio, PixelSize bounds);

}  // namespace brisk
