#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/color.h"

namespace brisk {
class Surface;
}

namespace brisk::testing {

/// A rectangle of whole pixels; device pixels.
struct PixelArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

/// Opaque pixels copied from a window, 0xFFRRGGBB, row after row.
struct WindowImage {
  PixelArea area;
  std::vector<std::uint32_t> pixels;

  /// The colour at (x, y), in the window's device pixels; must lie inside `area`.
  Color at(int x, int y) const {
    return Color(pixels[static_cast<std::size_t>(y - area.y) * area.width + (x - area.x)]);
  }
  /// Writes the pixels as a PNG, for a look at a failure; throws std::runtime_error when that fails.
  void writePng(const std::string& path) const;
};

/// How many pixels of `image` differ from the same window coordinates of `reference`.
int differingPixels(const WindowImage& image, const Surface& reference);

}  // namespace brisk::testing
