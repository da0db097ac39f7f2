#pragma once

#include <cstdint>
#include <memory>

struct wl_pointer;
struct wl_surface;
struct wp_cursor_shape_device_v1;

namespace brisk {

class ShmBuffer;
class WaylandConnection;

/// The arrow shown while the pointer is over the window. Wayland shows no cursor over a window that sets
/// none, so every pointer entry sets one: by name through cursor-shape-v1 when the compositor offers it
/// (it then follows the user's theme and size), else drawn from the cursor theme (XCURSOR_THEME,
/// XCURSOR_SIZE) at the window's scale.
class PointerCursor {
 public:
  PointerCursor(WaylandConnection& connection, wl_pointer* pointer);
  PointerCursor(const PointerCursor&) = delete;
  PointerCursor& operator=(const PointerCursor&) = delete;
  ~PointerCursor();

  /// Shows the arrow for the entry numbered `serial`, at `scale` device pixels per logical pixel.
  void show(std::uint32_t serial, int scale);

 private:
  void showFromTheme(std::uint32_t serial, int scale);

  WaylandConnection& _connection;
  wl_pointer* _pointer;
  wp_cursor_shape_device_v1* _shapeDevice = nullptr;
  // The arrow from the theme, for _themeScale (0 before the first entry); null when no theme has one.
  std::unique_ptr<ShmBuffer> _themeArrow;
  int _hotspotX = 0;
  int _hotspotY = 0;
  int _themeScale = 0;
  wl_surface* _surface = nullptr;
};

}  // namespace brisk
