/*
 * Sets how the surface's next buffer maps to its logical size; both settings are pending state
 * that takes effect with the surface's next commit.
 */
#include "host/wayland/surface_geometry.h"

#include <wayland-client.h>

#include "host/wayland/wayland_connection.h"
#include "viewporter-client-protocol.h"

namespace brisk {

void showAtScale(const WaylandConnection& connection, wl_surface* surface, wp_viewport* viewport,
                 SurfaceScale scale, PixelSize logicalSize) {
  if (connection.compositorVersion() >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION)
    wl_surface_set_buffer_scale(surface, scale.bufferScale());
  if (viewport == nullptr) return;
  if (scale.usesViewport()) {
    wp_viewport_set_destination(viewport, logicalSize.width, logicalSize.height);
  } else {
    // -1 by -1 unsets the destination, so one left from a fractional scale no longer stretches the
    // buffer.
    wp_viewport_set_destination(viewport, -1, -1);
  }
}

}  // namespace brisk
