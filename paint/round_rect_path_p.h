#pragma once

#include "core/geometry.h"

typedef struct _cairo cairo_t;

namespace brisk {

/// `radius` limited to what fits: no more than half the shorter side, and not negative.
double clampedRadius(const Rect& rect, double radius);

/// Adds a rounded rectangle to the current path as a closed sub-path.
void roundRectPath(cairo_t* cairo, const Rect& rect, double radius);

}  // namespace brisk
