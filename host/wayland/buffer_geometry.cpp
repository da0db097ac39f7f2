/*
 * Limits a buffer to the canvas's largest side, then cuts rows until its bytes fit an int32.
 */
#include "host/wayland/buffer_geometry.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "paint/surface.h"

namespace brisk {
namespace {

constexpr int kBytesPerPixel = 4;

}  // namespace

PixelSize shareableBufferSize(PixelSize wanted) {
  const int width = std::clamp(wanted.width, 0, Surface::kMaxSide);
  const int height = std::clamp(wanted.height, 0, Surface::kMaxSide);
  // Avoids a division by zero below.
  if (width == 0) return {0, height};
  // A width of 1000 allows 2147483647 / 4000 = 536870 rows.
  const int rowsThatFit = std::numeric_limits<std::int32_t>::max() / (width * kBytesPerPixel);
  return {width, std::min(height, rowsThatFit)};
}

}  // namespace brisk
