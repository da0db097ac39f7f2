#include "host/wayland/pointer_cursor.h"

#include <wayland-client.h>
#include <wayland-cursor.h>

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "cursor-shape-v1-client-protocol.h"
#include "host/wayland/wayland_connection.h"

namespace brisk {
namespace {

constexpr int kDefaultCursorSize = 24;

int cursorSize() {
  const char* text = std::getenv("XCURSOR_SIZE");
  if (text == nullptr) return kDefaultCursorSize;
  const std::string_view value = text;
  int size = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
  if (error != std::errc() || end != value.data() + value.size() || size <= 0 || size > 256)
    return kDefaultCursorSize;
  return size;
}

}  // namespace

PointerCursor::PointerCursor(WaylandConnection& connection, wl_pointer* pointer)
    : _connection(connection), _pointer(pointer) {
  if (connection.cursorShape() != nullptr)
    _shapeDevice = wp_cursor_shape_manager_v1_get_pointer(connection.cursorShape(), pointer);
}

PointerCursor::~PointerCursor() {
  if (_shapeDevice != nullptr) wp_cursor_shape_device_v1_destroy(_shapeDevice);
  if (_surface != nullptr) wl_surface_destroy(_surface);
  if (_theme != nullptr) wl_cursor_theme_destroy(_theme);
}

void PointerCursor::show(std::uint32_t serial, int scale) {
  if (_shapeDevice != nullptr) {
    wp_cursor_shape_device_v1_set_shape(_shapeDevice, serial, WP_CURSOR_SHAPE_DEVICE_V1_SHAPE_DEFAULT);
    return;
  }
  showFromTheme(serial, scale);
}

void PointerCursor::showFromTheme(std::uint32_t serial, int scale) {
  if (_theme == nullptr || _themeScale != scale) {
    if (_theme != nullptr) wl_cursor_theme_destroy(_theme);
    _theme = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), cursorSize() * scale, _connection.shm());
    _themeScale = scale;
  }
  wl_cursor* cursor = nullptr;
  // Themes name the arrow "default" (the cursor specification's name) or "left_ptr" (X11's).
  for (const char* name : {"default", "left_ptr"}) {
    if (_theme != nullptr && (cursor = wl_cursor_theme_get_cursor(_theme, name)) != nullptr) break;
  }
  if (cursor == nullptr || cursor->image_count == 0) {
    // No theme installed: let the compositor show what it shows for a window without a cursor.
    return;
  }
  wl_cursor_image* image = cursor->images[0];
  wl_buffer* buffer = wl_cursor_image_get_buffer(image);
  if (buffer == nullptr) return;
  // A theme without the size asked for gives the nearest; the compositor takes a buffer scale only when it
  // divides the image, and a cursor a little too large beats none.
  if (image->width % scale != 0 || image->height % scale != 0) scale = 1;
  if (_surface == nullptr) _surface = wl_compositor_create_surface(_connection.compositor());
  wl_surface_set_buffer_scale(_surface, scale);
  wl_surface_attach(_surface, buffer, 0, 0);
  wl_surface_damage(_surface, 0, 0, INT32_MAX, INT32_MAX);
  wl_surface_commit(_surface);
  wl_pointer_set_cursor(_pointer, serial, _surface, static_cast<std::int32_t>(image->hotspot_x) / scale,
                        static_cast<std::int32_t>(image->hotspot_y) / scale);
}

}  // namespace brisk
