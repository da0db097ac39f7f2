#include "host/wayland/pointer_cursor.h"

#include <wayland-client.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "cursor-shape-v1-client-protocol.h"
#include "host/wayland/shm_buffer.h"
#include "host/wayland/theme_cursor.h"
#include "host/wayland/wayland_connection.h"

namespace brisk {
namespace {

constexpr int kDefaultCursorSize = 24;
// Themes name the arrow "default" (its freedesktop name) or "left_ptr" (its X11 name).
constexpr std::array<const char*, 2> kArrowNames{"default", "left_ptr"};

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
}

void PointerCursor::show(std::uint32_t serial, int scale) {
  if (_shapeDevice != nullptr) {
    wp_cursor_shape_device_v1_set_shape(_shapeDevice, serial, WP_CURSOR_SHAPE_DEVICE_V1_SHAPE_DEFAULT);
    return;
  }
  showFromTheme(serial, scale);
}

void PointerCursor::showFromTheme(std::uint32_t serial, int scale) {
  if (_themeScale != scale) {
    _themeScale = scale;
    _themeArrow.reset();
    if (const auto arrow = loadThemeCursor(kArrowNames, std::getenv("XCURSOR_THEME"), cursorSize() * scale)) {
      try {
        _themeArrow = std::make_unique<ShmBuffer>(_connection.shm(), arrow->size, nullptr,
                                                  ShmBuffer::Alpha::premultiplied);
      } catch (const std::runtime_error&) {
        // Without shared memory for it, the window goes without an arrow of its own, as without a theme.
        return;
      }
      std::copy(arrow->pixels.begin(), arrow->pixels.end(), _themeArrow->words());
      _hotspotX = arrow->hotspotX;
      _hotspotY = arrow->hotspotY;
    }
  }
  // No theme installed: let the compositor show what it shows for a window without a cursor.
  if (!_themeArrow) return;
  // A theme without the size asked for gives the nearest; the compositor takes a buffer scale only when it
  // divides the image, and a cursor a little too large beats none.
  const PixelSize size = _themeArrow->size();
  if (size.width % scale != 0 || size.height % scale != 0) scale = 1;
  if (_surface == nullptr) _surface = wl_compositor_create_surface(_connection.compositor());
  wl_surface_set_buffer_scale(_surface, scale);
  wl_surface_attach(_surface, _themeArrow->buffer(), 0, 0);
  wl_surface_damage(_surface, 0, 0, INT32_MAX, INT32_MAX);
  wl_surface_commit(_surface);
  wl_pointer_set_cursor(_pointer, serial, _surface, _hotspotX / scale, _hotspotY / scale);
}

}  // namespace brisk
