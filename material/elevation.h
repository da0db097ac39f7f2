#pragma once

#include <span>

#include "core/geometry.h"
#include "paint/canvas.h"

namespace brisk {

/// The highest Material elevation level.
inline constexpr int kMaxElevationLevel = 5;

/// The two shadows a box casts at a Material elevation level (0–5, clamped); level 0 casts none.
std::span<const BoxShadow> elevationShadows(int level);

/// Paints the shadows of `level` under a rounded box (`radius` in logical pixels). Pixels wholly inside
/// `paintedOver` may be left as they were, for a caller that covers them opaquely next.
void paintElevation(Canvas& canvas, const Rect& box, double radius, int level, const Rect& paintedOver = {});

/// The area the shadows of `level` darken around `box`: what a node adds to its paint bounds.
Rect elevationBounds(const Rect& box, int level);

}  // namespace brisk
