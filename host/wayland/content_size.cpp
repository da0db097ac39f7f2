/*
 * Picks each side separately, then raises floating windows to the minimum, which therefore wins
 * over the bounds.
 */
#include "host/wayland/content_size.h"

#include <algorithm>

namespace brisk {
namespace {

int side(int configured, int floating, int bound) {
  if (configured > 0) return configured;
  return bound > 0 ? std::min(floating, bound) : floating;
}

}  // namespace

ContentSize contentSizeFor(const ToplevelConfigure& configure, PixelSize floating, PixelSize minimum) {
  PixelSize size{side(configure.size.width, floating.width, configure.bounds.width),
                 side(configure.size.height, floating.height, configure.bounds.height)};
  if (configure.maximized || configure.fullscreen || configure.tiled) return {size, floating};
  // With width 0 configured, floating 800, bound 640 and minimum 700, side() gives 640 and this
  // makes it 700, also the new floating width.
  size = {std::max(size.width, minimum.width), std::max(size.height, minimum.height)};
  return {size, size};
}

}  // namespace brisk
