#pragma once

#include "paint/canvas.h"
#include "paint/pixel_blend_p.h"
#include "paint/shape_coverage_p.h"

namespace brisk {

/// The target's pixels under the canvas's current transform and clip, for what the canvas blends itself.
struct Canvas::PixelAccess : Canvas::Transform {
  PixelBuffer pixels;
  PixelRect clip;  // device pixels
  /// `rect` with corners of `radius`, fitted as a path would fit them, in device pixels.
  DeviceRoundRect deviceRoundRect(const Rect& rect, double radius) const;
  /// The rows of `rect` within the clip, kept from frame to frame.
  const RoundRectRows& rows(const DeviceRoundRect& rect) const;
};

}  // namespace brisk
