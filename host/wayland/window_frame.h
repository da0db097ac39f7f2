#pragma once

#include <array>
#include <cstdint>

#include "core/geometry.h"
#include "host/wayland/resize_edge.h"

namespace brisk {

/// The frame around a window that draws its own decorations: four strips, kResizeBorder wide, on which
/// the window's shadow falls and where the pointer resizes it. Positions are in logical pixels from the
/// content's top-left corner, with the title bar above the content.
namespace window_frame {

enum class Side { top, bottom, left, right };
inline constexpr std::array<Side, 4> kSides{Side::top, Side::bottom, Side::left, Side::right};

/// Where the strip of `side` lies around content of `size` under a bar `barHeight` tall. The top and
/// bottom strips hold the corners.
Rect stripRect(Side side, PixelSize size, int barHeight);

/// The edge the pointer at `point` on the strip of `side` resizes from.
ResizeEdge edgeAt(Side side, Point point, PixelSize size, int barHeight);

/// Paints the strip of `side` into `words` (premultiplied 0xAARRGGBB, `pixels` wide and high, `ratio`
/// device pixels per logical pixel): the shadow the window casts, darkest at its edge and gone at the
/// strip's far side.
void paintShadow(std::uint32_t* words, PixelSize pixels, double ratio, Side side, PixelSize size,
                 int barHeight);

}  // namespace window_frame
}  // namespace brisk
