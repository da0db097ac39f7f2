#pragma once

#include <cstdint>

#include "core/geometry.h"

namespace brisk {

/// An edge or corner a window is resized from, valued as xdg_toplevel's resize_edge.
enum class ResizeEdge : std::uint32_t {
  none = 0,
  top = 1,
  bottom = 2,
  left = 4,
  topLeft = 5,
  bottomLeft = 6,
  right = 8,
  topRight = 9,
  bottomRight = 10,
};

/// How far around a window the pointer resizes it, in logical pixels.
inline constexpr int kResizeBorder = 8;

/// The edge for `point` in a frame of `size`: the window with kResizeBorder all round it, origin at the
/// frame's top-left corner. A side within the border, and a corner where the border is within reach of
/// one, as a corner is the harder target; none inside the window.
ResizeEdge resizeEdgeAt(Point point, Size size);

}  // namespace brisk
