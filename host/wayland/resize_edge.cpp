/*
 * Finds the side or corner a pointer position resizes by testing the four sides separately and
 * joining their bits; outside the frame, or inward of its border, the result is none.
 */
#include "host/wayland/resize_edge.h"

namespace brisk {
namespace {

// Along a side, this close to a corner resizes from the corner.
constexpr double kCornerReach = 24;

}  // namespace

ResizeEdge resizeEdgeAt(Point point, Size size) {
  if (point.x < 0 || point.y < 0 || point.x >= size.width || point.y >= size.height) return ResizeEdge::none;
  const bool onLeft = point.x < kResizeBorder;
  const bool onRight = point.x >= size.width - kResizeBorder;
  const bool onTop = point.y < kResizeBorder;
  const bool onBottom = point.y >= size.height - kResizeBorder;
  const bool onSide = onLeft || onRight;
  const bool onEnd = onTop || onBottom;
  std::uint32_t edge = 0;
  // A corner is two bits: at (3, 20) the point is on the left, and 20 < 24 adds top, so 1 | 4
  // gives topLeft (5).
  if (onTop || (onSide && point.y < kCornerReach)) edge |= static_cast<std::uint32_t>(ResizeEdge::top);
  if (onBottom || (onSide && point.y >= size.height - kCornerReach))
    edge |= static_cast<std::uint32_t>(ResizeEdge::bottom);
  if (onLeft || (onEnd && point.x < kCornerReach)) edge |= static_cast<std::uint32_t>(ResizeEdge::left);
  if (onRight || (onEnd && point.x >= size.width - kCornerReach))
    edge |= static_cast<std::uint32_t>(ResizeEdge::right);
  return static_cast<ResizeEdge>(edge);
}

}  // namespace brisk
