#pragma once

#include "core/geometry.h"
#include "host/wayland/toplevel.h"

namespace brisk {

/// The size a window takes for a configure, and the one it goes back to when it floats again.
struct ContentSize {
  PixelSize size;
  PixelSize floating;
};

/// What a window of `minimum` size at least takes for `configure`, having floated at `floating` (logical
/// pixels). A side left to it takes the floating size, kept within the bounds given. A floating window is
/// never smaller than `minimum`; a maximized, fullscreen or tiled one takes the size it is given and keeps
/// its floating size for later.
ContentSize contentSizeFor(const ToplevelConfigure& configure, PixelSize floating, PixelSize minimum);

}  // namespace brisk
