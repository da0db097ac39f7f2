/*
 * Converts rectangles and points between logical window coordinates and the whole pixels clients
 * use. Both directions share origin(), which gives the offset for a coordinate type: extents()
 * scales first and then adds it, while logicalPoint() subtracts it and then divides by the scale.
 * An unknown type comes out of origin() as nullopt and is passed on, so callers can answer with
 * badCoordType().
 */
#include "host/atspi/coordinates.h"

#include <cmath>
#include <utility>

namespace brisk::atspi {
namespace {

enum class CoordType : std::uint32_t { screen = 0, window = 1, parent = 2 };

/// The offset from the coordinates of `type` to window pixels.
std::optional<std::pair<int, int>> origin(const AccessibleObjects& objects, const SemanticsNode& node,
                                          std::uint32_t type) {
  // The cast is valid for any number because the enum's underlying type is fixed; values above 2
  // match no case and reach the nullopt at the end.
  switch (static_cast<CoordType>(type)) {
    case CoordType::screen:
      return std::pair{objects.geometry.screenX, objects.geometry.screenY};
    case CoordType::window:
      return std::pair{0, 0};
    case CoordType::parent: {
      const SemanticsNode* parent = objects.snapshot->find(node.parent);
      // A node whose parent is not in the tree, such as the root, is measured from the window's
      // corner.
      if (parent == nullptr) return std::pair{0, 0};
      const PixelRect box = windowPixels(objects.geometry, parent->bounds);
      // Negated because the offset is added: with the parent at pixel (30, 40), a node at (50, 60)
      // becomes (20, 20).
      return std::pair{-box.x, -box.y};
    }
  }
  return std::nullopt;
}

}  // namespace

PixelRect windowPixels(const WindowGeometry& geometry, const Rect& bounds) {
  const double scale = geometry.scale;
  const int left = static_cast<int>(std::floor(bounds.x * scale));
  const int top = static_cast<int>(std::floor(bounds.y * scale));
  // The size comes from the rounded edges, not from rounding the width. At scale 1, x 1.5 and
  // width 2 span 1.5 to 3.5, which gives left 1, right 4 and width 3, so no partly covered pixel
  // is lost.
  return {left, top, static_cast<int>(std::ceil(bounds.right() * scale)) - left,
          static_cast<int>(std::ceil(bounds.bottom() * scale)) - top};
}

std::optional<PixelRect> extents(const AccessibleObjects& objects, const SemanticsNode& node,
                                 const Rect& bounds, std::uint32_t type) {
  const auto offset = origin(objects, node, type);
  if (!offset) return std::nullopt;
  PixelRect box = windowPixels(objects.geometry, bounds);
  box.x += offset->first;
  box.y += offset->second;
  return box;
}

std::optional<Point> logicalPoint(const AccessibleObjects& objects, const SemanticsNode& node, int x, int y,
                                  std::uint32_t type) {
  const auto offset = origin(objects, node, type);
  if (!offset) return std::nullopt;
  const double scale = objects.geometry.scale;
  // The subtraction is done in double, so extreme client coordinates cannot overflow an int.
  return Point{(static_cast<double>(x) - offset->first) / scale,
               (static_cast<double>(y) - offset->second) / scale};
}

std::string badCoordType(std::uint32_t type) {
  return "unknown coordinate type " + std::to_string(type) +
         "; expected 0 (screen), 1 (window) or 2 (parent)";
}

}  // namespace brisk::atspi
