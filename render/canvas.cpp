/*
 * Turns drawing calls in logical pixels into Cairo calls, and records shapes as Path commands that
 * are replayed when painted. Shapes follow one pattern: build Cairo's current path, set the source
 * colour, then fill or stroke, which also empties the path for the next shape. Clip and
 * transformation live in the Cairo context, so save() and restore() must be paired around
 * temporary changes. Group opacities are kept in a stack beside it, because Cairo needs the value
 * when a group ends, not when it starts.
 */
#include "render/canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/assert.h"
#include "render/round_rect_path.h"
#include "render/shadow_mask.h"

namespace brisk {
namespace {

// A quarter circle drawn as one cubic: control points this far along the tangents (of the radius).
constexpr double kQuarterArcHandle = 0.5522847498;

void setColor(cairo_t* cairo, Color color) {
  cairo_set_source_rgba(cairo, color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0,
                        color.alpha() / 255.0);
}

// Starts from an empty path so that nothing left in the context joins the shape. Each verb reads
// just the points it uses: one for move and line, three for cubic, none for close.
void replay(cairo_t* cairo, const Path& path) {
  cairo_new_path(cairo);
  for (const Path::Command& command : path.commands()) {
    const Point* p = command.points;
    switch (command.verb) {
      case Path::Verb::move:
        cairo_move_to(cairo, p[0].x, p[0].y);
        break;
      case Path::Verb::line:
        cairo_line_to(cairo, p[0].x, p[0].y);
        break;
      case Path::Verb::cubic:
        cairo_curve_to(cairo, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
        break;
      case Path::Verb::close:
        cairo_close_path(cairo);
        break;
    }
  }
}

// Corners grow with the spread, but a sharp corner stays sharp: below the spread distance, the growth is
// scaled by 1 + (r - 1)³ with r = radius / spread, as CSS box shadows do.
double spreadRadius(double radius, double spread) {
  // A negative spread shrinks the corner, down to a sharp one at most.
  if (spread <= 0) return std::max(0.0, radius + spread);
  if (radius >= spread) return radius + spread;
  // Radius 5 with spread 10 gives a ratio of 0.5 and a factor of 1 − 0.125, so 13.75 rather than
  // 15. Radius 0 gives a factor of 0 and stays sharp, and at radius = spread the factor reaches 1,
  // so the curve meets the case above without a jump.
  const double ratio = radius / spread;
  return radius + spread * (1 + std::pow(ratio - 1, 3));
}

// The length of a unit x step after the current transformation. Using both matrix terms keeps it
// right under rotation; one axis is enough for Canvas::scale(), which scales both alike.
double deviceScale(cairo_t* cairo) {
  cairo_matrix_t matrix;
  cairo_get_matrix(cairo, &matrix);
  return std::hypot(matrix.xx, matrix.yx);
}

}  // namespace

// ---- Path
// ---------------------------------------------------------------------------------------------------

Path& Path::moveTo(Point p) {
  _commands.push_back({Verb::move, {p}});
  return *this;
}

Path& Path::lineTo(Point p) {
  _commands.push_back({Verb::line, {p}});
  return *this;
}

Path& Path::cubicTo(Point c1, Point c2, Point end) {
  _commands.push_back({Verb::cubic, {c1, c2, end}});
  return *this;
}

Path& Path::close() {
  _commands.push_back({Verb::close, {}});
  return *this;
}

// Runs clockwise on screen from the left end of the top edge. Each corner's control points lie h
// from its ends, towards the corner: with r = 10, h is about 5.52, so the first one sits about
// 4.48 short of the right edge.
Path& Path::addRoundRect(const Rect& rect, double radius) {
  const double r = clampedRadius(rect, radius);
  const double h = r * kQuarterArcHandle;
  const double left = rect.x;
  const double top = rect.y;
  const double right = rect.right();
  const double bottom = rect.bottom();
  moveTo({left + r, top});
  lineTo({right - r, top});
  cubicTo({right - r + h, top}, {right, top + r - h}, {right, top + r});
  lineTo({right, bottom - r});
  cubicTo({right, bottom - r + h}, {right - r + h, bottom}, {right - r, bottom});
  lineTo({left + r, bottom});
  cubicTo({left + r - h, bottom}, {left, bottom - r + h}, {left, bottom - r});
  lineTo({left, top + r});
  cubicTo({left, top + r - h}, {left + r - h, top}, {left + r, top});
  return close();
}

// A square whose corner radius is half its side: the straight edges shrink to nothing and four
// quarter arcs remain.
Path& Path::addCircle(Point center, double radius) {
  return addRoundRect({center.x - radius, center.y - radius, 2 * radius, 2 * radius}, radius);
}

// ---- Canvas
// -------------------------------------------------------------------------------------------------

Canvas::Canvas(cairo_t* cairo) : _cairo(cairo) {
  BRISK_ASSERT(cairo != nullptr, "Pass a cairo_t created on the surface to paint, e.g. by cairo_create().");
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

// Cairo intersects a new clip with the current one, so a clip can't be widened by another call;
// restore() brings the earlier one back.
void Canvas::clipRect(const Rect& rect) {
  cairo_rectangle(_cairo, rect.x, rect.y, rect.width, rect.height);
  cairo_clip(_cairo);
}

void Canvas::clipRoundRect(const Rect& rect, double radius) {
  roundRectPath(_cairo, rect, radius);
  cairo_clip(_cairo);
}

// Cairo reports the extents in current user space, so they shift with translate() and scale(). For
// a rounded clip they are its bounding box.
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
  // The source operator overwrites instead of blending, so a transparent colour really clears the
  // area. The surrounding save and restore keep it from affecting later painting.
  cairo_set_operator(_cairo, CAIRO_OPERATOR_SOURCE);
  fillRect(rect, color);
  cairo_restore(_cairo);
}

void Canvas::fillRoundRect(const Rect& rect, double radius, Color color) {
  roundRectPath(_cairo, rect, radius);
  setColor(_cairo, color);
  cairo_fill(_cairo);
}

// For radius 8 and width 2, the path is inset by 1 with radius 7; half the line then reaches back
// out to the box's edge and its radius of 8.
void Canvas::strokeRoundRect(const Rect& rect, double radius, double width, Color color) {
  // Inset by half the width so the line stays inside the box, as an outline does.
  roundRectPath(_cairo, rect.inflated(-width / 2), radius - width / 2);
  setColor(_cairo, color);
  cairo_set_line_width(_cairo, width);
  cairo_stroke(_cairo);
}

void Canvas::fillCircle(Point center, double radius, Color color) {
  // Without a new sub-path, cairo_arc() would draw a line to the circle from any current point.
  cairo_new_sub_path(_cairo);
  cairo_arc(_cairo, center.x, center.y, radius, 0, 2 * std::numbers::pi);
  setColor(_cairo, color);
  cairo_fill(_cairo);
}

// Filling treats open sub-paths as closed, whereas strokePath() leaves the gap unless the path has
// a close command.
void Canvas::fillPath(const Path& path, Color color) {
  replay(_cairo, path);
  setColor(_cairo, color);
  cairo_fill(_cairo);
}

void Canvas::strokePath(const Path& path, double width, Color color) {
  replay(_cairo, path);
  setColor(_cairo, color);
  cairo_set_line_width(_cairo, width);
  cairo_stroke(_cairo);
}

void Canvas::drawShadow(const Rect& box, double radius, const BoxShadow& shadow) {
  // A negative spread can shrink the shape to nothing, in which case no shadow is drawn.
  const Rect shape = box.inflated(shadow.spreadRadius).translated(shadow.offset);
  if (shape.isEmpty() || shadow.color.isTransparent()) return;
  const double shapeRadius = spreadRadius(radius, shadow.spreadRadius);
  if (shadow.blurRadius <= 0) {
    fillRoundRect(shape, shapeRadius, shadow.color);
    return;
  }
  // The key holds size, corner, deviation and scale but neither position nor colour, so a shadow
  // that moves or changes colour asks for the same mask.
  const ShadowMask& mask =
      cachedShadowMask({shape.width, shape.height, shapeRadius, shadow.blurRadius / 2, deviceScale(_cairo)});
  setColor(_cairo, shadow.color);
  // The mask has a margin for the blur around the shape, so it starts that much earlier: a shape
  // at x = 20 with padding 12 puts the mask at 8.
  cairo_mask_surface(_cairo, mask.surface.get(), shape.x - mask.padding, shape.y - mask.padding);
}

void Canvas::beginOpacity(double opacity) {
  // Painting is redirected to a temporary surface, so overlapping shapes fade as one image and
  // don't show through each other. Cairo also saves its state here and restores it when the group
  // is popped, so saves made inside must be restored before endOpacity().
  cairo_push_group(_cairo);
  _opacities.push_back(opacity);
}

void Canvas::endOpacity() {
  BRISK_ASSERT(!_opacities.empty(), "endOpacity() has no matching beginOpacity(). Did you call it twice?");
  cairo_pop_group_to_source(_cairo);
  // The innermost group ends first, hence the last entry. Nested groups multiply: 0.5 inside 0.5
  // shows at 0.25.
  cairo_paint_with_alpha(_cairo, _opacities.back());
  _opacities.pop_back();
}

}  // namespace brisk
