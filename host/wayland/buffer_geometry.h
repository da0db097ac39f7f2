#pragma once

#include "core/geometry.h"

namespace brisk {

/// The largest part of a window buffer of `wanted` device pixels, from its top left, that one shared-memory
/// buffer carries (wl_shm takes sizes as int32) and a canvas paints (Surface::kMaxSide a side). A window
/// larger than that shows this part painted.
PixelSize shareableBufferSize(PixelSize wanted);

}  // namespace brisk
