#include "host/wayland/buffer_geometry.h"

#include <algorithm>
#include <cmath>

namespace brisk {
namespace {

// Products such as 0.1 × 3 land a hair off a whole pixel; without this slack the rounding outwards would
// count a pixel the area does not reach.
constexpr double kSlack = 1e-6;

int floorToPixel(double value) {
  return static_cast<int>(std::floor(value + kSlack));
}

int ceilToPixel(double value) {
  return static_cast<int>(std::ceil(value - kSlack));
}

}  // namespace

std::optional<PixelRect> bufferRect(const Rect& area, double devicePixelRatio, PixelSize bounds) {
  if (area.isEmpty() || bounds.isEmpty() || !(devicePixelRatio > 0)) return std::nullopt;
  const auto clampTo = [](double value, int limit) {
    return std::clamp(value, 0.0, static_cast<double>(limit));
  };
  const int left = floorToPixel(clampTo(area.x * devicePixelRatio, bounds.width));
  const int top = floorToPixel(clampTo(area.y * devicePixelRatio, bounds.height));
  const int right = ceilToPixel(clampTo(area.right() * devicePixelRatio, bounds.width));
  const int bottom = ceilToPixel(clampTo(area.bottom() * devicePixelRatio, bounds.height));
  if (right <= left || bottom <= top) return std::nullopt;
  return PixelRect{left, top, right - left, bottom - top};
}

}  // namespace brisk
