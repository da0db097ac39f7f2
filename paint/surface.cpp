/*
 * Wraps a cairo image surface as a 32-bit pixel buffer that can be read pixel by pixel and loaded
 * from or saved to PNG. Both public constructors and the PNG reader pass cairo's result through
 * one status check, so a failure surfaces as an exception. Whether the pixels are owned or lent is
 * fixed at construction, and it later decides if the top byte counts as alpha when pixels are read
 * or written out.
 */
#include "paint/surface.h"

#include <cairo.h>

#include <stdexcept>
#include <utility>

#include "core/assert.h"

namespace brisk {
namespace {

// Cairo reports failure through the returned surface's status, not a null pointer, so this must
// run before the surface is used. On failure it drops the reference and throws; on success the
// caller keeps it.
cairo_surface_t* checked(cairo_surface_t* surface, const std::string& what) {
  const cairo_status_t status = cairo_surface_status(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    throw std::runtime_error(what + ": " + cairo_status_to_string(status));
  }
  return surface;
}

}  // namespace

Surface::Surface(int width, int height)
    : Surface(checked(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height),
                      "cannot create an offscreen surface"),
              true) {}

// Cairo does not copy `pixels`, so the buffer must outlive this surface.
Surface::Surface(std::uint8_t* pixels, int width, int height, int stride)
    : Surface(checked(cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, stride),
                      "cannot paint into the given pixel buffer"),
              false) {}

// Takes over the caller's reference to `surface`, which the destructor releases.
Surface::Surface(cairo_surface_t* surface, bool ownsPixels)
    : _surface(surface),
      _width(cairo_image_surface_get_width(surface)),
      _height(cairo_image_surface_get_height(surface)),
      _ownsPixels(ownsPixels) {}

Surface Surface::readPng(const std::string& path) {
  cairo_surface_t* image =
      checked(cairo_image_surface_create_from_png(path.c_str()), "cannot read PNG " + path);
  if (cairo_image_surface_get_format(image) == CAIRO_FORMAT_ARGB32) return Surface(image, true);
  // Opaque and grey images come in other formats; paint them onto 32 bits so pixel() reads them alike.
  Surface converted(cairo_image_surface_get_width(image), cairo_image_surface_get_height(image));
  cairo_t* cairo = cairo_create(converted._surface);
  // The new surface starts transparent black, so painting over it leaves the image's own colours,
  // with alpha 255 where the source has none.
  cairo_set_source_surface(cairo, image, 0, 0);
  cairo_paint(cairo);
  cairo_destroy(cairo);
  cairo_surface_destroy(image);
  cairo_surface_flush(converted._surface);
  return converted;
}

// Nulling the source's pointer keeps its destructor from releasing the same reference twice.
Surface::Surface(Surface&& other) noexcept
    : _surface(std::exchange(other._surface, nullptr)),
      _width(other._width),
      _height(other._height),
      _ownsPixels(other._ownsPixels) {}

Surface::~Surface() {
  if (_surface != nullptr) cairo_surface_destroy(_surface);
}

Color Surface::pixel(int x, int y) const {
  BRISK_ASSERT(x >= 0 && y >= 0 && x < _width && y < _height,
               "Pass a pixel inside the surface (device pixels).");
  // Cairo requires a flush before its pixel memory is read directly, so that pending drawing has
  // landed.
  cairo_surface_flush(_surface);
  const unsigned char* row =
      cairo_image_surface_get_data(_surface) + y * cairo_image_surface_get_stride(_surface);
  const std::uint32_t word = reinterpret_cast<const std::uint32_t*>(row)[x];
  // A lent buffer may be a window's XRGB buffer, whose top byte means nothing.
  if (!_ownsPixels) return Color(word | 0xFF000000u);
  const std::uint32_t alpha = word >> 24;
  // Returning here also keeps the division below from dividing by zero.
  if (alpha == 0) return Color();
  // Adding half of alpha rounds to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128 =
  // 128.
  const auto unpremultiply = [alpha](std::uint32_t channel) { return (channel * 255 + alpha / 2) / alpha; };
  return Color(alpha << 24 | unpremultiply((word >> 16) & 0xFF) << 16 |
               unpremultiply((word >> 8) & 0xFF) << 8 | unpremultiply(word & 0xFF));
}

void Surface::writePng(const std::string& path) const {
  cairo_surface_flush(_surface);
  cairo_surface_t* source = _surface;
  if (!_ownsPixels) {
    // Without alpha, so a window buffer's undefined top byte does not make the image see-through.
    source = checked(
        cairo_image_surface_create_for_data(cairo_image_surface_get_data(_surface), CAIRO_FORMAT_RGB24,
                                            _width, _height, cairo_image_surface_get_stride(_surface)),
        "cannot write PNG");
  }
  const cairo_status_t status = cairo_surface_write_to_png(source, path.c_str());
  // The temporary surface only borrows the pixels, so destroying it leaves them intact; doing so
  // before the status test releases it on failure too.
  if (source != _surface) cairo_surface_destroy(source);
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write PNG " + path + ": " + cairo_status_to_string(status));
  }
}

}  // namespace brisk
