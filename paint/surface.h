#pragma once

#include <cstdint>
#include <string>

#include "core/color.h"

typedef struct _cairo_surface cairo_surface_t;

namespace brisk {

/// A 32-bit pixel buffer to paint into with a Canvas: memory a host lends (a window's back buffer), or
/// memory the surface owns (offscreen). Width and height are device pixels.
class Surface {
 public:
  /// The widest and tallest a surface can be, in device pixels: the canvas paints nothing larger. A host
  /// with a larger window paints the part of it within these bounds.
  static constexpr int kMaxSide = 32767;

  /// Owns a new buffer of `width` × `height` pixels, cleared to transparent black. Throws
  /// std::runtime_error when it cannot be made (a side beyond kMaxSide, or no memory).
  Surface(int width, int height);
  /// Paints into `pixels` (premultiplied 0xAARRGGBB words, rows `stride` bytes apart), owned by the caller.
  /// Throws std::runtime_error when the stride is too small for the width or a side is beyond kMaxSide.
  Surface(std::uint8_t* pixels, int width, int height, int stride);
  /// Reads a PNG file into a surface of its own; throws std::runtime_error naming `path` when it cannot.
  static Surface readPng(const std::string& path);
  Surface(Surface&& other) noexcept;
  Surface& operator=(Surface&&) = delete;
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

 private:
  friend class Canvas;
  Surface(cairo_surface_t* surface, bool ownsPixels);

  cairo_surface_t* _surface;
  int _width;
  int _height;
  bool _ownsPixels;
};

}  // namespace brisk
