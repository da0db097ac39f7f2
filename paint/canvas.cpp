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
#include "paint/canvas_p.h"
#include "paint/pixel_blend_p.h"
#include "paint/round_rect_path_p.h"
#include "paint/shadow_mask_p.h"
#include "paint/shape_coverage_p.h"
#include "paint/surface.h"

namespace brisk {
namespace {

// Corners grow with the spread, but a sharp corner stays sharp: below the spread distance, the growth is
// scaled by 1 + (r - 1)³ with r = radius / spread, as CSS box shadows do.
double spreadRadius(double radius, double spread) {
  if (spread <= 0) return std::max(0.0, radius + spread);
  if (radius >= spread) return radius + spread;
  const double ratio = radius / spread;
  return radius + spread * (1 + std::pow(ratio - 1, 3));
}

// A device coordinate as Cairo holds a path's: in fixed point, with 8 bits for the fraction.
double onCairoGrid(double deviceCoordinate) {
  return std::nearbyint(deviceCoordinate * 256) / 256;
}

// A rectangle's edges in device pixels, where Cairo puts them when it fills or clips to the rectangle.
struct DeviceEdges {
  double left, top, right, bottom;

  explicit DeviceEdges(const Rect& device)
      : left(onCairoGrid(std::min(device.x, device.right()))),
        top(onCairoGrid(std::min(device.y, device.bottom()))),
        right(onCairoGrid(std::max(device.x, device.right()))),
        bottom(onCairoGrid(std::max(device.y, device.bottom()))) {}

  // Every edge between two pixels: Cairo covers the pixels inside whole and leaves the rest untouched.
  bool onWholePixels() const {
    return left == std::floor(left) && top == std::floor(top) && right == std::floor(right) &&
           bottom == std::floor(bottom);
  }
  // The pixels the rectangle reaches into.
  PixelRect roundedOut() const {
    const int x = static_cast<int>(std::floor(left));
    const int y = static_cast<int>(std::floor(top));
    return {x, y, static_cast<int>(std::ceil(right)) - x, static_cast<int>(std::ceil(bottom)) - y};
  }
};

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

Canvas::Canvas(Surface& surface) : _target(surface._surface) {
  const cairo_status_t status = cairo_surface_status(_target);
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("cannot paint the surface: ") + cairo_status_to_string(status));
  }
  const cairo_format_t format = cairo_image_surface_get_format(_target);
  _pixelsPaintedHere = format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24;
  // A frame nests a few states deep; room for them at once spares growing the lists as it paints.
  _states.reserve(8);
  _clips.reserve(8);
  _states.push_back({.clip = {0, 0, surface.width(), surface.height()}});
}

Canvas::~Canvas() {
  if (_cairo != nullptr) cairo_destroy(_cairo);
  cairo_surface_flush(_target);
}

cairo_t* Canvas::cairo() {
  if (_cairo != nullptr) return _cairo;
  _cairo = cairo_create(_target);
  const cairo_status_t status = cairo_status(_cairo);
  if (status != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(_cairo);
    _cairo = nullptr;
    throw std::runtime_error(std::string("cannot paint the surface: ") + cairo_status_to_string(status));
  }
  // Every state saved so far, each with the clips made in it under the transform each was made under, and
  // then its own transform, which restore() brings back.
  const auto setTransform = [this](const Transform& transform) {
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, transform.scale, 0, 0, transform.scale, transform.x0, transform.y0);
    cairo_set_matrix(_cairo, &matrix);
  };
  for (std::size_t level = 0; level < _states.size(); ++level) {
    if (level > 0) cairo_save(_cairo);
    const std::size_t end = level + 1 < _states.size() ? _states[level + 1].firstClip : _clips.size();
    for (std::size_t i = _states[level].firstClip; i < end; ++i) {
      setTransform(_clips[i].transform);
      roundRectPath(_cairo, _clips[i].rect, _clips[i].radius);
      cairo_clip(_cairo);
    }
    setTransform(_states[level].transform);
  }
  return _cairo;
}

cairo_t* Canvas::cairoWithSource(Color color) {
  cairo_t* painter = cairo();
  cairo_set_source_rgba(painter, color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0,
                        color.alpha() / 255.0);
  return painter;
}

void Canvas::save() {
  State saved = state();
  saved.firstClip = _clips.size();
  _states.push_back(saved);
  if (_cairo != nullptr) cairo_save(_cairo);
}

void Canvas::restore() {
  BRISK_ASSERT(_states.size() > 1, "restore() has no matching save(). Did you call it twice?");
  _clips.resize(state().firstClip);
  _states.pop_back();
  if (_cairo != nullptr) cairo_restore(_cairo);
}

void Canvas::translate(Point by) {
  Transform& transform = _states.back().transform;
  transform.x0 += by.x * transform.scale;
  transform.y0 += by.y * transform.scale;
  if (_cairo != nullptr) cairo_translate(_cairo, by.x, by.y);
}

void Canvas::scale(double factor) {
  _states.back().transform.scale *= factor;
  if (_cairo != nullptr) cairo_scale(_cairo, factor, factor);
}

void Canvas::clipRect(const Rect& rect) {
  clipRoundRect(rect, 0);
}

void Canvas::clipRoundRect(const Rect& rect, double radius) {
  State& current = _states.back();
  const Transform& transform = current.transform;
  const DeviceEdges edges(transform.toDevice(rect));
  const PixelRect reach = edges.roundedOut();
  current.clip = current.clip.intersected(reach);
  current.clipIsExact = current.clipIsExact && edges.onWholePixels() && clampedRadius(rect, radius) <= 0;
  _clips.push_back({rect, radius, transform});
  if (_cairo != nullptr) {
    roundRectPath(_cairo, rect, radius);
    cairo_clip(_cairo);
  }
}

Rect Canvas::clipBounds() const {
  const Transform& transform = state().transform;
  const PixelRect& clip = state().clip;
  if (transform.scale == 0) return {};
  return Rect::fromPoints(
      {(clip.x - transform.x0) / transform.scale, (clip.y - transform.y0) / transform.scale},
      {(clip.x + clip.width - transform.x0) / transform.scale,
       (clip.y + clip.height - transform.y0) / transform.scale});
}

PixelRect Canvas::deviceRect(const Rect& rect) const {
  const PixelRect area = DeviceEdges(state().transform.toDevice(rect)).roundedOut();
  return {area.x, area.y, std::max(1, area.width), std::max(1, area.height)};
}

void Canvas::fillRect(const Rect& rect, Color color) {
  cairo_t* painter = cairoWithSource(color);
  cairo_rectangle(painter, rect.x, rect.y, rect.width, rect.height);
  cairo_fill(painter);
}

void Canvas::clearRect(const Rect& rect, Color color) {
  // A window's background behind what changed: straight into the pixels when its edges fall between them.
  if (const std::optional<PixelAccess> access = pixelAccess()) {
    const DeviceEdges edges(access->toDevice(rect));
    if (edges.onWholePixels()) {
      markChanged(replacePixels(access->pixels, access->clip, edges.roundedOut(), premultiplied(color)));
      return;
    }
  }
  cairo_t* painter = cairo();
  cairo_save(painter);
  cairo_set_operator(painter, CAIRO_OPERATOR_SOURCE);
  fillRect(rect, color);
  cairo_restore(painter);
}

void Canvas::fillRoundRect(const Rect& rect, double radius, Color color) {
  // Straight into the pixels where it can: Cairo's path filling costs several times more for a small rounded
  // box.
  if (const std::optional<PixelAccess> access = pixelAccess()) {
    const DeviceRoundRect box = access->deviceRoundRect(rect, radius);
    if (coversAccurately(box)) {
      markChanged(blendRoundRect(access->pixels, access->clip, access->rows(box), premultiplied(color)));
      return;
    }
  }
  cairo_t* painter = cairoWithSource(color);
  roundRectPath(painter, rect, radius);
  cairo_fill(painter);
}

void Canvas::strokeRoundRect(const Rect& rect, double radius, double width, Color color) {
  // Inset by half the width so the line stays inside the box, as an outline does.
  cairo_t* painter = cairoWithSource(color);
  roundRectPath(painter, rect.inflated(-width / 2), radius - width / 2);
  cairo_set_line_width(painter, width);
  cairo_stroke(painter);
}

void Canvas::fillCircle(Point center, double radius, Color color) {
  cairo_t* painter = cairoWithSource(color);
  cairo_new_sub_path(painter);
  cairo_arc(painter, center.x, center.y, radius, 0, 2 * std::numbers::pi);
  cairo_fill(painter);
}

void Canvas::fillCircleInRoundRect(Point center, double radius, const Rect& rect, double cornerRadius,
                                   Color color) {
  if (rect.width <= 0 || rect.height <= 0 || radius <= 0) return;
  if (fillCircleInRoundRectOnPixels(center, radius, rect, cornerRadius, color)) return;
  // Cairo intersects a fill with a clip that is not a set of rectangles as polygons, which costs more than
  // the fill itself. When the circle is a device pixel or more inside the rectangle, or beyond it, the
  // intersection is one of the two shapes unchanged, and filling that shape gives the same pixels.
  const double margin = 1 / std::abs(state().transform.scale);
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
  save();
  clipRoundRect(rect, cornerRadius);
  fillCircle(center, radius, color);
  restore();
}

std::optional<Canvas::PixelAccess> Canvas::pixelAccess() const {
  const State& current = state();
  // Within an opacity group the pixels are the group's.
  if (!_opacities.empty() || !_pixelsPaintedHere || current.transform.scale <= 0 || !current.clipIsExact)
    return std::nullopt;
  cairo_surface_flush(_target);
  PixelAccess access;
  static_cast<Transform&>(access) = current.transform;
  access.pixels = {cairo_image_surface_get_data(_target), cairo_image_surface_get_width(_target),
                   cairo_image_surface_get_height(_target), cairo_image_surface_get_stride(_target),
                   cairo_image_surface_get_format(_target) == CAIRO_FORMAT_RGB24};
  access.clip = current.clip;
  return access;
}

DeviceRoundRect Canvas::PixelAccess::deviceRoundRect(const Rect& rect, double radius) const {
  return {deviceX(rect.x), deviceY(rect.y), deviceX(rect.right()), deviceY(rect.bottom()),
          clampedRadius(rect, radius) * scale};
}

const RoundRectRows& Canvas::PixelAccess::rows(const DeviceRoundRect& rect) const {
  // Within the clip alone: a large box with a small change under it costs no more rows than the change
  // reaches, and the frames of an animation, each clipped to the same box, find the same rows.
  return cachedRoundRectRows(rect, clip.intersected(pixels.bounds()));
}

void Canvas::markChanged(const PixelRect& changed) {
  if (!changed.isEmpty()) {
    cairo_surface_mark_dirty_rectangle(_target, changed.x, changed.y, changed.width, changed.height);
  }
}

bool Canvas::fillCircleInRoundRectOnPixels(Point center, double radius, const Rect& rect, double cornerRadius,
                                           Color color) {
  const std::optional<PixelAccess> access = pixelAccess();
  if (!access) return false;
  const DeviceCircle circle{access->deviceX(center.x), access->deviceY(center.y), radius * access->scale};
  const DeviceRoundRect box = access->deviceRoundRect(rect, cornerRadius);
  if (!coversAccurately(circle, box)) return false;
  markChanged(
      blendCircleInRoundRect(access->pixels, access->clip, circle, access->rows(box), premultiplied(color)));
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
  const ShadowMask& mask = cachedShadowMask(
      {shape.width, shape.height, shapeRadius, shadow.blurRadius / 2, std::abs(state().transform.scale)});
  const Point origin{shape.x - mask.padding, shape.y - mask.padding};
  cairo_surface_t* surface = mask.surface.get();
  const CoverageMask coverage{cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                              cairo_image_surface_get_height(surface),
                              cairo_image_surface_get_stride(surface)};
  if (drawShadowOnPixels(coverage, origin, shadow.color, paintedOver)) return;
  cairo_mask_surface(cairoWithSource(shadow.color), surface, origin.x, origin.y);
}

bool Canvas::drawShadowOnPixels(const CoverageMask& mask, Point origin, Color color,
                                const Rect& paintedOver) {
  const std::optional<PixelAccess> access = pixelAccess();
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
  skipped = skipped.intersected(clip);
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
  const PixelRect area = deviceRect(rect);
  Surface copy(area.width, area.height);
  cairo_surface_flush(_target);
  cairo_t* painter = cairo_create(copy._surface);
  cairo_set_operator(painter, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(painter, _target, -area.x, -area.y);
  cairo_paint(painter);
  cairo_destroy(painter);
  cairo_surface_flush(copy._surface);
  return copy;
}

void Canvas::putPixels(const Surface& pixels, const Rect& rect) {
  const PixelRect area = deviceRect(rect);
  if (const std::optional<PixelAccess> access = pixelAccess()) {
    // Row by row within the clip, as Cairo would copy them, without its compositing machinery.
    const PixelRect put = access->clip.intersected({area.x, area.y, pixels.width(), pixels.height()});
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
  cairo_t* painter = cairo();
  cairo_save(painter);
  // Whole device pixels, unscaled: the copy goes back bit for bit.
  cairo_identity_matrix(painter);
  cairo_set_operator(painter, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(painter, pixels._surface, area.x, area.y);
  cairo_rectangle(painter, area.x, area.y, pixels.width(), pixels.height());
  cairo_fill(painter);
  cairo_restore(painter);
}

void Canvas::beginOpacity(double opacity) {
  cairo_push_group(cairo());
  // The group keeps the state it starts in, as save() does, and gives it back when it ends.
  save();
  _opacities.push_back(opacity);
}

void Canvas::endOpacity() {
  BRISK_ASSERT(!_opacities.empty(), "endOpacity() has no matching beginOpacity(). Did you call it twice?");
  const double opacity = _opacities.back();
  _opacities.pop_back();
  restore();
  cairo_pop_group_to_source(_cairo);
  cairo_paint_with_alpha(_cairo, opacity);
}

}  // namespace brisk
