#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/color.h"

typedef struct _cairo_surface cairo_surface_t;

namespace brisk {

/// A 32-bit pixel buffer that the view tree paints into: memory a host lends (a window's back buffer),
/// or memory the surface owns (offscreen). Width and height are device pixels.
class Surface {
 public:
  /// Owns a new buffer of `width` × `height` pixels, cleared to transparent black.
  Surface(int width, int height);
  /// Paints into `pixels` (premultiplied 0xAARRGGBB words, rows `stride` bytes apart), owned by the caller.
  Surface(std::uint8_t* pixels, int width, int height, int stride);
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  ~Surface();

  int width() const { return _width; }
  int height() const { return _height; }
  /// The pixel at (x, y) in device pixels, unpremultiplied. A lent buffer's alpha is not trusted (it may be
  /// a window's XRGB buffer), so its pixels read as opaque.
  Color pixel(int x, int y) const;
  /// Writes the buffer as a PNG; throws std::runtime_error when that fails.
  void writePng(const std::string& path) const;
  cairo_surface_t* cairoSurface() const { return _surface; }

 private:
  cairo_surface_t* _surface;
  int _width;
  int _height;
  bool _ownsPixels;
};

}  // namespace brisk
