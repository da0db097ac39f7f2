#pragma once

#include "core/geometry.h"
#include "host/wayland/surface_scale.h"

struct wl_surface;
struct wp_viewport;

namespace brisk {

class WaylandConnection;

/// Has `surface` show its next buffer, drawn at `scale`, over `logicalSize` logical pixels: through its
/// buffer scale for a whole number, through `viewport` (null without a viewporter) for a fraction.
void showAtScale(const WaylandConnection& connection, wl_surface* surface, wp_viewport* viewport,
                 SurfaceScale scale, PixelSize logicalSize);

}  // namespace brisk
