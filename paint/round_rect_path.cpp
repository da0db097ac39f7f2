/*
 * Adds rounded rectangles to a Cairo path, limiting the radius first so that neighbouring arcs
 * cannot overlap.
 */
#include <cairo.h>

#include <algorithm>
#include <numbers>

#include "paint/round_rect_path_p.h"

namespace brisk {

double clampedRadius(const Rect& rect, double radius) {
  return std::clamp(radius, 0.0, std::min(rect.width, rect.height) / 2);
}

void roundRectPath(cairo_t* cairo, const Rect& rect, double radius) {
  const double r = clampedRadius(rect, radius);
  if (r <= 0) {
    cairo_rectangle(cairo, rect.x, rect.y, rect.width, rect.height);
    return;
  }
  constexpr double kPi = std::numbers::pi;
  // Keeps the first arc from being joined by a line to an earlier current point.
  cairo_new_sub_path(cairo);
  cairo_arc(cairo, rect.right() - r, rect.y + r, r, -kPi / 2, 0);
  // cairo_arc() itself adds the straight side from the previous arc's end.
  cairo_arc(cairo, rect.right() - r, rect.bottom() - r, r, 0, kPi / 2);
  cairo_arc(cairo, rect.x + r, rect.bottom() - r, r, kPi / 2, kPi);
  cairo_arc(cairo, rect.x + r, rect.y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cairo);
}

}  // namespace brisk
