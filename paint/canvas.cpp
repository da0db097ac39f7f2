#include "paint/canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <string>

#include "core/assert.h"
#include "paint/round_rect_path.h"
#include "paint/shadow_mask.h"
#include "paint/shape_coverage.h"
#include "paint/surface.h"

namespace brisk {
namespace {

void setColor(cairo_t* cairo, Color color) {
  cairo_set_source_rgba(cairo, color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0,
                        color.alpha() / 255.0);
}

// Corners grow with the spread, but a sharp corner stays sharp: below the spread distance, the growth is
// scaled by 1 + (r - 1)³ with r = radius / spread, as CSS box shadows do.
double spreadRadius(double radius, double spread) {
  if (spread <= 0) return std::max(0.0, radius + spread);
  if (radius >= spread) return radius + spread;
  const double ratio = radius / spread;
  return radius + spread * (1 + std::pow(ratio - 1, 3));
}

double deviceScale(cairo_t* cairo) {
  cairo_matrix_t matrix;
  cairo_get_matrix(cairo, &matrix);
  return std::hypot(matrix.xx, matrix.yx);
}

struct DeviceRect {
  int x, y, width, height;
};

DeviceRect deviceRect(cairo_t* cairo, const Rect& rect) {
  double left = rect.x;
  double top = rect.y;
  double right = rect.right();
  double bottom = rect.bottom();
  cairo_user_to_device(cairo, &left, &top);
  cairo_user_to_device(cairo, &right, &bottom);
  const int x = static_cast<int>(std::floor(left));
  const int y = static_cast<int>(std::floor(top));
  return {x, y, std::max(1, static_cast<int>(std::ceil(right)) - x),
          std::max(1, static_cast<int>(std::ceil(bottom)) - y)};
}

// The pixels inside all three rectangles.
PixelRect intersected(const PixelRect& a, const PixelRect& b, const PixelRect& c) {
  const int left = std::max({a.x, b.x, c.x});
  const int top = std::max({a.y, b.y, c.y});
  const int right = std::min({a.x + a.width, b.x + b.width, c.x + c.width});
  const int bottom = std::min({a.y + a.height, b.y + b.height, c.y + c.height});
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

}  // namespace

// As Cairo's image compositing holds a solid source, premultiplied through 16 bits and cut to 8, so
// that a pixel filled whole gets the same value whichever way it is painted.
std::uint32_t Canvas::premultiplied(Color color) {
  const double alpha = color.alpha() / 255.0;
  const auto channel = [alpha](int value) {
    return static_cast<std::uint32_t>(value / 255.0 * alpha * 65535.0 + 0.5) >> 8;
  };
  return static_cast<std::uint32_t>(color.alpha()) << 24 | channel(color.red()) << 16 |
         channel(color.green()) << 8 | channel(color.blue());
}

Canvas::Canvas(Surface& surface) : _cairo(cairo_create(surface._surface)) {
  const cairo_status_t status = cairo_status(_cairo);
  if (status != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(_cairo);
    throw std::runtime_error(std::string("cannot paint the surface: ") + cairo_status_to_string(status));
  }
}

Canvas::~Canvas() {
  cairo_surface_t* target = cairo_get_target(_cairo);
  cairo_destroy(_cairo);
  cairo_surface_flush(target);
}

void Canvas::save() {
  cairo_save(_cairo);
}

void Canvas::restore() {
  cairo_restore(_cairo);
}

void Canvas::translate(Point by) {
  cairo_translate(_cairo, by.x, by.y);
}

void Canvas::scale(double factor) {
  cairo_scale(_cairo, factor, factor);
}

void Canvas::clipRect(const Rect& rect) {
  cairo_rectangle(_cairo, rect.x, rect.y, rect.width, rect.height);
  cairo_clip(_cairo);
}

void Canvas::clipRoundRect(const Rect& rect, double radius) {
  roundRectPath(_cairo, rect, radius);
  cairo_clip(_cairo);
}

Rect Canvas::clipBounds() const {
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
  cairo_clip_extents(_cairo, &x1, &y1, &x2, &y2);
  return Rect::fromPoints({x1, y1}, {x2, y2});
}

void Canvas::fillRect(const Rect& rect, Color color) {
  cairo_rectangle(_cairo, rect.x, rect.y, rect.width, rect.height);
  setColor(_cairo, color);
  cairo_fill(_cairo);
}

void Canvas::clearRect(const Rect& rect, Color color) {
  cairo_save(_cairo);
  cairo_set_operator(_cairo, CAIRO_OPERATOR_SOURCE);
  fillRect(rect, color);
  cairo_restore(_cairo);
}

void Canvas::fillRoundRect(const Rect& rect, double radius, Color color) {
  // Straight into the pixels where it can: Cairo's path filling costs several times more for a button.
  if (const std::optional<PixelAccess> access = pixelAccessForOver()) {
    const DeviceRoundRect box = access->deviceRoundRect(rect, radius);
    if (coversAccurately(box)) {
      markChanged(blendRoundRect(access->pixels, access->clip, box, premultiplied(color)));
      return;
    }
  }
  roundRectPath(_cairo, rect, radius);
  setColor(_cairo, color);
  cairo_fill(_cairo);
}

void Canvas::strokeRoundRect(const Rect& rect, double radius, double width, Color color) {
  // Inset by half the width so the line stays inside the box, as an outline does.
  roundRectPath(_cairo, rect.inflated(-width / 2), radius - width / 2);
  setColor(_cairo, color);
  cairo_set_line_width(_cairo, width);
  cairo_stroke(_cairo);
}

void Canvas::fillCircle(Point center, double radius, Color color) {
  cairo_new_sub_path(_cairo);
  cairo_arc(_cairo, center.x, center.y, radius, 0, 2 * std::numbers::pi);
  setColor(_cairo, color);
  cairo_fill(_cairo);
}

void Canvas::fillCircleInRoundRect(Point center, double radius, const Rect& rect, double cornerRadius,
                                   Color color) {
  if (rect.width <= 0 || rect.height <= 0 || radius <= 0) return;
  if (fillCircleInRoundRectOnPixels(center, radius, rect, cornerRadius, color)) return;
  // Cairo intersects a fill with a clip that is not a set of rectangles as polygons, which costs more than
  // the fill itself. When the circle is a device pixel or more inside the rectangle, or beyond it, the
  // intersection is one of the two shapes unchanged, and filling that shape gives the same pixels.
  const double margin = 1 / deviceScale(_cairo);
  const double corner = clampedRadius(rect, cornerRadius);
  const Point middle = rect.center();
  // From the centre to the circle's centre, folded into one quadrant, against the corner arcs' centres.
  const double dx = std::abs(center.x - middle.x);
  const double dy = std::abs(center.y - middle.y);
  const double arcX = rect.width / 2 - corner;
  const double arcY = rect.height / 2 - corner;
  const double qx = dx - arcX;
  const double qy = dy - arcY;
  // Negative inside: how far the circle's centre is from the rectangle's edge.
  const double edgeDistance =
      std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - corner;
  if (radius + margin <= -edgeDistance) {
    fillCircle(center, radius, color);
    return;
  }
  const double farthest = std::hypot(dx + arcX, dy + arcY) + corner;
  if (radius - margin >= farthest) {
    fillRoundRect(rect, cornerRadius, color);
    return;
  }
  cairo_save(_cairo);
  clipRoundRect(rect, cornerRadius);
  fillCircle(center, radius, color);
  cairo_restore(_cairo);
}

std::optional<Canvas::PixelAccess> Canvas::pixelAccess() const {
  // Within an opacity group the pixels are the group's.
  if (!_opacities.empty()) return std::nullopt;
  cairo_matrix_t matrix;
  cairo_get_matrix(_cairo, &matrix);
  if (matrix.xy != 0 || matrix.yx != 0 || matrix.xx <= 0 || matrix.xx != matrix.yy) return std::nullopt;
  cairo_surface_t* target = cairo_get_target(_cairo);
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return std::nullopt;
  const cairo_format_t format = cairo_image_surface_get_format(target);
  if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return std::nullopt;
  double offsetX = 0;
  double offsetY = 0;
  cairo_surface_get_device_offset(target, &offsetX, &offsetY);
  double scaleX = 1;
  double scaleY = 1;
  cairo_surface_get_device_scale(target, &scaleX, &scaleY);
  if (offsetX != 0 || offsetY != 0 || scaleX != 1 || scaleY != 1) return std::nullopt;

  PixelAccess access{.scale = matrix.xx, .x0 = matrix.x0, .y0 = matrix.y0};
  // Only a clip of one rectangle of whole device pixels can be applied pixel by pixel. The list is in user
  // space; an empty list is an empty clip.
  cairo_rectangle_list_t* clips = cairo_copy_clip_rectangle_list(_cairo);
  const bool rectangular = clips->status == CAIRO_STATUS_SUCCESS && clips->num_rectangles <= 1;
  if (rectangular && clips->num_rectangles == 1) {
    const cairo_rectangle_t& area = clips->rectangles[0];
    access.clip.x = static_cast<int>(std::lround(access.deviceX(area.x)));
    access.clip.y = static_cast<int>(std::lround(access.deviceY(area.y)));
    access.clip.width = static_cast<int>(std::lround(access.deviceX(area.x + area.width))) - access.clip.x;
    access.clip.height = static_cast<int>(std::lround(access.deviceY(area.y + area.height))) - access.clip.y;
  }
  cairo_rectangle_list_destroy(clips);
  if (!rectangular) return std::nullopt;

  cairo_surface_flush(target);
  access.pixels = {cairo_image_surface_get_data(target), cairo_image_surface_get_width(target),
                   cairo_image_surface_get_height(target), cairo_image_surface_get_stride(target),
                   format == CAIRO_FORMAT_RGB24};
  if (access.pixels.data == nullptr) return std::nullopt;
  return access;
}

std::optional<Canvas::PixelAccess> Canvas::pixelAccessForOver() const {
  // Another operator would blend otherwise.
  if (cairo_get_operator(_cairo) != CAIRO_OPERATOR_OVER) return std::nullopt;
  return pixelAccess();
}

DeviceRoundRect Canvas::PixelAccess::deviceRoundRect(const Rect& rect, double radius) const {
  return {deviceX(rect.x), deviceY(rect.y), deviceX(rect.right()), deviceY(rect.bottom()),
          clampedRadius(rect, radius) * scale};
}

void Canvas::markChanged(const PixelRect& changed) {
  if (!changed.isEmpty()) {
    cairo_surface_mark_dirty_rectangle(cairo_get_target(_cairo), changed.x, changed.y, changed.width,
                                       changed.height);
  }
}

bool Canvas::fillCircleInRoundRectOnPixels(Point center, double radius, const Rect& rect, double cornerRadius,
                                           Color color) {
  const std::optional<PixelAccess> access = pixelAccessForOver();
  if (!access) return false;
  const DeviceCircle circle{access->deviceX(center.x), access->deviceY(center.y), radius * access->scale};
  const DeviceRoundRect box = access->deviceRoundRect(rect, cornerRadius);
  if (!coversAccurately(circle, box)) return false;
  markChanged(blendCircleInRoundRect(access->pixels, access->clip, circle, box, premultiplied(color)));
  return true;
}

void Canvas::drawShadow(const Rect& box, double radius, const BoxShadow& shadow, const Rect& paintedOver) {
  const Rect shape = box.inflated(shadow.spreadRadius).translated(shadow.offset);
  if (shape.isEmpty() || shadow.color.isTransparent()) return;
  const double shapeRadius = spreadRadius(radius, shadow.spreadRadius);
  if (shadow.blurRadius <= 0) {
    fillRoundRect(shape, shapeRadius, shadow.color);
    return;
  }
  const ShadowMask& mask =
      cachedShadowMask({shape.width, shape.height, shapeRadius, shadow.blurRadius / 2, deviceScale(_cairo)});
  const Point origin{shape.x - mask.padding, shape.y - mask.padding};
  cairo_surface_t* surface = mask.surface.get();
  const CoverageMask coverage{cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                              cairo_image_surface_get_height(surface),
                              cairo_image_surface_get_stride(surface)};
  if (drawShadowOnPixels(coverage, origin, shadow.color, paintedOver)) return;
  setColor(_cairo, shadow.color);
  cairo_mask_surface(_cairo, surface, origin.x, origin.y);
}

bool Canvas::drawShadowOnPixels(const CoverageMask& mask, Point origin, Color color,
                                const Rect& paintedOver) {
  const std::optional<PixelAccess> access = pixelAccessForOver();
  if (!access) return false;
  // Off whole pixels Cairo would sample the mask between them; within its fixed-point precision it would not.
  const double x = access->deviceX(origin.x);
  const double y = access->deviceY(origin.y);
  if (std::abs(x - std::round(x)) > 1e-6 || std::abs(y - std::round(y)) > 1e-6) return false;
  CoverageMask placed = mask;
  placed.x = static_cast<int>(std::lround(x));
  placed.y = static_cast<int>(std::lround(y));
  // The whole device pixels inside `paintedOver`, which the caller is about to cover.
  PixelRect skipped;
  if (!paintedOver.isEmpty()) {
    const int left = static_cast<int>(std::ceil(access->deviceX(paintedOver.x)));
    const int top = static_cast<int>(std::ceil(access->deviceY(paintedOver.y)));
    skipped = {left, top, static_cast<int>(std::floor(access->deviceX(paintedOver.right()))) - left,
               static_cast<int>(std::floor(access->deviceY(paintedOver.bottom()))) - top};
  }
  const std::uint32_t source = premultiplied(color);
  const PixelRect& clip = access->clip;
  skipped = intersected(skipped, clip, clip);
  if (skipped.isEmpty()) {
    markChanged(blendThroughMask(access->pixels, clip, placed, source));
    return true;
  }
  // Above, below, left of and right of the skipped pixels, which lie within the clip.
  const int skippedRight = skipped.x + skipped.width;
  const int skippedBottom = skipped.y + skipped.height;
  const PixelRect around[] = {
      {clip.x, clip.y, clip.width, skipped.y - clip.y},
      {clip.x, skippedBottom, clip.width, clip.y + clip.height - skippedBottom},
      {clip.x, skipped.y, skipped.x - clip.x, skipped.height},
      {skippedRight, skipped.y, clip.x + clip.width - skippedRight, skipped.height},
  };
  for (const PixelRect& part : around) {
    if (!part.isEmpty()) markChanged(blendThroughMask(access->pixels, part, placed, source));
  }
  return true;
}

Surface Canvas::copyPixels(const Rect& rect) const {
  BRISK_ASSERT(_opacities.empty(),
               "copyPixels() inside beginOpacity() copies the wrong layer. Copy outside it.");
  const DeviceRect area = deviceRect(_cairo, rect);
  Surface copy(area.width, area.height);
  cairo_surface_t* target = cairo_get_target(_cairo);
  cairo_surface_flush(target);
  cairo_t* cairo = cairo_create(copy._surface);
  cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cairo, target, -area.x, -area.y);
  cairo_paint(cairo);
  cairo_destroy(cairo);
  cairo_surface_flush(copy._surface);
  return copy;
}

void Canvas::putPixels(const Surface& pixels, const Rect& rect) {
  const DeviceRect area = deviceRect(_cairo, rect);
  if (const std::optional<PixelAccess> access = pixelAccess()) {
    // Row by row within the clip, as Cairo would copy them, without its compositing machinery.
    const PixelRect put = intersected(access->clip, {area.x, area.y, pixels.width(), pixels.height()},
                                      {0, 0, access->pixels.width, access->pixels.height});
    cairo_surface_t* source = pixels._surface;
    cairo_surface_flush(source);
    const std::uint8_t* from = cairo_image_surface_get_data(source);
    const int fromStride = cairo_image_surface_get_stride(source);
    for (int y = put.y; y < put.y + put.height; ++y) {
      std::memcpy(access->pixels.data + static_cast<std::ptrdiff_t>(y) * access->pixels.stride + put.x * 4,
                  from + static_cast<std::ptrdiff_t>(y - area.y) * fromStride + (put.x - area.x) * 4,
                  static_cast<std::size_t>(put.width) * 4);
    }
    markChanged(put);
    return;
  }
  cairo_save(_cairo);
  // Whole device pixels, unscaled: the copy goes back bit for bit.
  cairo_identity_matrix(_cairo);
  cairo_set_operator(_cairo, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(_cairo, pixels._surface, area.x, area.y);
  cairo_rectangle(_cairo, area.x, area.y, pixels.width(), pixels.height());
  cairo_fill(_cairo);
  cairo_restore(_cairo);
}

void Canvas::beginOpacity(double opacity) {
  cairo_push_group(_cairo);
  _opacities.push_back(opacity);
}

void Canvas::endOpacity() {
  BRISK_ASSERT(!_opacities.empty(), "endOpacity() has no matching beginOpacity(). Did you call it twice?");
  cairo_pop_group_to_source(_cairo);
  cairo_paint_with_alpha(_cairo, _opacities.back());
  _opacities.pop_back();
}

}  // namespace brisk
