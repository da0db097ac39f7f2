#include "host/wayland/window_frame.h"

#include <algorithm>
#include <cmath>

namespace brisk::window_frame {
namespace {

// The shadow's alpha at the window's edge; it falls off with the square of the distance, to nothing at
// kResizeBorder.
constexpr double kEdgeAlpha = 0.22;

}  // namespace

Rect stripRect(Side side, PixelSize size, int barHeight) {
  const double border = kResizeBorder;
  const auto width = static_cast<double>(size.width);
  const auto height = static_cast<double>(size.height);
  switch (side) {
    case Side::top:
      return {-border, -barHeight - border, width + 2 * border, border};
    case Side::bottom:
      return {-border, height, width + 2 * border, border};
    case Side::left:
      return {-border, static_cast<double>(-barHeight), border, height + barHeight};
    default:
      return {width, static_cast<double>(-barHeight), border, height + barHeight};
  }
}

ResizeEdge edgeAt(Side side, Point point, PixelSize size, int barHeight) {
  const Rect strip = stripRect(side, size, barHeight);
  // From the strip to the frame around the whole window, whose top-left corner is the top strip's.
  const Rect top = stripRect(Side::top, size, barHeight);
  const Point inFrame{strip.x - top.x + point.x, strip.y - top.y + point.y};
  const Size frame{size.width + 2.0 * kResizeBorder, size.height + barHeight + 2.0 * kResizeBorder};
  return resizeEdgeAt(inFrame, frame);
}

void paintShadow(std::uint32_t* words, PixelSize pixels, double ratio, Side side, PixelSize size,
                 int barHeight) {
  const Rect strip = stripRect(side, size, barHeight);
  const Rect window{0, static_cast<double>(-barHeight), static_cast<double>(size.width),
                    static_cast<double>(size.height + barHeight)};
  // The side strips lie beside the window all along, so each of their rows is the same.
  const bool rowsAlike = side == Side::left || side == Side::right;
  for (int y = 0; y < pixels.height; ++y) {
    std::uint32_t* const row = words + static_cast<std::size_t>(y) * pixels.width;
    if (rowsAlike && y > 0) {
      std::copy_n(words, pixels.width, row);
      continue;
    }
    for (int x = 0; x < pixels.width; ++x) {
      // The distance from the pixel's centre to the window.
      const Point at{strip.x + (x + 0.5) / ratio, strip.y + (y + 0.5) / ratio};
      const double dx = std::max({window.x - at.x, 0.0, at.x - window.right()});
      const double dy = std::max({window.y - at.y, 0.0, at.y - window.bottom()});
      const double reach = std::max(0.0, 1 - std::hypot(dx, dy) / kResizeBorder);
      row[x] = static_cast<std::uint32_t>(std::lround(255 * kEdgeAlpha * reach * reach)) << 24;
    }
  }
}

}  // namespace brisk::window_frame
