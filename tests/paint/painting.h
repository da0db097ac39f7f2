#pragma once

#include "paint/canvas.h"
#include "paint/surface.h"

namespace brisk::testing {

/// An offscreen surface of a logical size at a device pixel ratio, with a canvas already scaled to it.
struct Painting {
  Painting(int logicalWidth, int logicalHeight, double devicePixelRatio = 1.0)
      : surface(static_cast<int>(logicalWidth * devicePixelRatio),
                static_cast<int>(logicalHeight * devicePixelRatio)),
        canvas(surface) {
    canvas.scale(devicePixelRatio);
  }

  Surface surface;
  Canvas canvas;
};

/// Mean alpha (0–255) of the device pixels in [x0, x1) × [y0, y1).
inline double meanAlpha(const Surface& surface, int x0, int y0, int x1, int y1) {
  double sum = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) sum += surface.pixel(x, y).alpha();
  }
  return sum / ((x1 - x0) * (y1 - y0));
}

}  // namespace brisk::testing
