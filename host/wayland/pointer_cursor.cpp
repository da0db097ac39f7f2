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

/// What a cursor is called: its shape in cursor-shape-v1, and in themes its freedesktop name, then its
/// X11 one.
struct CursorName {
  std::uint32_t shape;
  std::array<const char*, 2> themeNames;
};

CursorName nameOf(ResizeEdge edge) {
  switch (edge) {
    case ResizeEdge::top:
      return {WP_CURSOR_SHAPE_DEVICE_V1_SHAPE_N_RESIZE, {"n-resize", "top_side"}};
    case ResizeEdge::bottom:
      return {WP_CURSOR_SHAPE_DEVICE_V1_SHAPE_S_RESIZE, {"s-resize", "bottom_side"}};
    case ResizeEdge::left:
      return {WP_CURSOR_SHAPE_DEVICE_V1_SHAPE_W_RESIZE, {"w-resize", "left_side"}};
    case ResizeEdge::right:
      return {WP_CURSOR_SHAPE_DEVICE_V1_SHAPE_E_RESIZE, {"e-resize", "right_side"}};
    case ResizeEdge::topLeft:
      return {WP_CURSOR_SHAPE_DEVICE_V1_SHAPE_NW_RESIZE, {"nw-resize", "top_left_corner"}};
    case ResizeEdge::topRight:
      return {WP_CURSOR_SHAPE_DEVICE_V1_SHAPE_NE_RESIZE, {"ne-resize", "top_right_corner"}};
    case ResizeEdge::bottomLeft:
      return {WP_CURSOR_SHAPE_DEVICE_V1_SHAPE_SW_RESIZE, {"sw-resize", "bottom_left_corner"}};
    case ResizeEdge::bottomRight:
      return {WP_CURSOR_SHAPE_DEVICE_V1_SHAPE_SE_RESIZE, {"se-resize", "bottom_right_corner"}};
    default:
      return {WP_CURSOR_SHAPE_DEVICE_V1_SHAPE_DEFAULT, {"default", "left_ptr"}};
  }
}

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

void PointerCursor::show(std::uint32_t serial, int scale, ResizeEdge edge) {
  if (_shapeDevice != nullptr) {
    wp_cursor_shape_device_v1_set_shape(_shapeDevice, serial, nameOf(edge).shape);
    return;
  }
  showFromTheme(serial, scale, edge);
}

void PointerCursor::showFromTheme(std::uint32_t serial, int scale, ResizeEdge edge) {
  if (_themeScale != scale) {
    _themeScale = scale;
    _theme = {};
  }
  ThemeCursor& cursor = _theme[static_cast<std::size_t>(edge)];
  if (!cursor.read) {
    cursor.read = true;
    if (const auto image =
            loadThemeCursor(nameOf(edge).themeNames, std::getenv("XCURSOR_THEME"), cursorSize() * scale)) {
      try {
        cursor.image = std::make_unique<ShmBuffer>(_connection.shm(), image->size, nullptr,
                                                   ShmBuffer::Alpha::premultiplied);
        std::copy(image->pixels.begin(), image->pixels.end(), cursor.image->words());
        cursor.hotspotX = image->hotspotX;
        cursor.hotspotY = image->hotspotY;
      } catch (const std::runtime_error&) {
        // Without shared memory for it, the window goes without a cursor of its own, as without a theme.
      }
    }
  }
  // No theme installed: let the compositor show what it shows for a window without a cursor.
  if (!cursor.image) return;
  // A theme without the size asked for gives the nearest; the compositor takes a buffer scale only when it
  // divides the image, and a cursor a little too large beats none.
  const PixelSize size = cursor.image->size();
  if (size.width % scale != 0 || size.height % scale != 0) scale = 1;
  if (_surface == nullptr) _surface = wl_compositor_create_surface(_connection.compositor());
  wl_surface_set_buffer_scale(_surface, scale);
  wl_surface_attach(_surface, cursor.image->buffer(), 0, 0);
  wl_surface_damage(_surface, 0, 0, INT32_MAX, INT32_MAX);
  wl_surface_commit(_surface);
  wl_pointer_set_cursor(_pointer, serial, _surface, cursor.hotspotX / scale, cursor.hotspotY / scale);
}

}  // namespace brisk
