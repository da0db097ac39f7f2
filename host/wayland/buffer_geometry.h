#pragma once

#include <optional>

#include "core/geometry.h"

namespace brisk {

/// A buffer's extent in whole device pixels.
struct PixelSize {
  int width = 0;
  int height = 0;

  constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
  constexpr bool operator==(const PixelSize&) const = default;
};

/// A rectangle of whole device pixels in buffer coordinates.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  constexpr int right() const { return x + width; }
  constexpr int bottom() const { return y + height; }
  constexpr bool operator==(const PixelRect&) const = default;
};

/// The buffer pixels that `area` (logical pixels) touches at `devicePixelRatio`, rounded outwards so that
/// partly covered pixels count, and clipped to `bounds`. nullopt when nothing is left.
std::optional<PixelRect> bufferRect(const Rect& area, double devicePixelRatio, PixelSize bounds);

/// The smallest rectangle holding both.
PixelRect united(const PixelRect& a, const PixelRect& b);

}  // namespace brisk
