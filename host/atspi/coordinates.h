#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/geometry.h"
#include "host/atspi/accessible_objects.h"

namespace brisk::atspi {

// Clients see whole screen pixels, relative to the screen, the window or the node's parent
// (AtspiCoordType 0, 1, 2); the tree has logical window coordinates.

/// `bounds` (window coordinates, logical pixels) in whole window pixels, rounded outwards.
PixelRect windowPixels(const WindowGeometry& geometry, const Rect& bounds);
/// `bounds` of a part of `node` in the coordinates of `type`; nullopt for an unknown type.
std::optional<PixelRect> extents(const AccessibleObjects& objects, const SemanticsNode& node,
                                 const Rect& bounds, std::uint32_t type);
/// The point (x, y) in the coordinates of `type`, in window coordinates; nullopt for an unknown type.
std::optional<Point> logicalPoint(const AccessibleObjects& objects, const SemanticsNode& node, int x, int y,
                                  std::uint32_t type);
/// The error message for an unknown coordinate type.
std::string badCoordType(std::uint32_t type);

}  // namespace brisk::atspi
