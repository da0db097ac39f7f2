#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "host/wayland/resize_edge.h"

struct wl_pointer;
struct wl_surface;
struct wp_cursor_shape_device_v1;

namespace brisk {

class ShmBuffer;
class WaylandConnection;

/// The cursor shown while the pointer is over the window: the arrow, or over the border that resizes it,
/// the arrow for that edge. Wayland shows no cursor over a window that sets none, so every pointer entry
/// sets one: by name through cursor-shape-v1 when the compositor offers it (it then follows the user's
/// theme and size), else drawn from the cursor theme (XCURSOR_THEME, XCURSOR_SIZE) at the window's scale.
class PointerCursor {
 public:
  PointerCursor(WaylandConnection& connection, wl_pointer* pointer);
  PointerCursor(const PointerCursor&) = delete;
  PointerCursor& operator=(const PointerCursor&) = delete;
  ~PointerCursor();

  /// Shows the arrow, or the one that resizes from `edge`, for the entry numbered `serial`, at `scale`
  /// device pixels per logical pixel.
  void show(std::uint32_t serial, int scale, ResizeEdge edge = ResizeEdge::none);

 private:
  /// One cursor from the theme, read at the first need of it.
  struct ThemeCursor {
    bool read = false;
    /// Null when the theme has none of its names.
    std::unique_ptr<ShmBuffer> image;
    int hotspotX = 0;
    int hotspotY = 0;
  };

  void showFromTheme(std::uint32_t serial, int scale, ResizeEdge edge);

  WaylandConnection& _connection;
  wl_pointer* _pointer;
  wp_cursor_shape_device_v1* _shapeDevice = nullptr;
  // The theme's cursors, by edge (none first, the arrow), for _themeScale (0 before the first entry).
  std::array<ThemeCursor, 11> _theme;
  int _themeScale = 0;
  wl_surface* _surface = nullptr;
};

}  // namespace brisk
