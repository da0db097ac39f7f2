#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/geometry.h"

namespace brisk {

/// One cursor image: premultiplied 0xAARRGGBB words row after row, and the pixel the pointer is at.
struct CursorImage {
  PixelSize size;
  int hotspotX = 0;
  int hotspotY = 0;
  std::vector<std::uint32_t> pixels;
};

/// The first of `names` that the cursor theme `theme` (null for the default theme), or a theme it
/// inherits, has, in the size nearest `size` pixels; the first image of an animated cursor. Themes are
/// searched for where X clients look (XCURSOR_PATH, else the icon directories), and only the file of the
/// cursor found is read, where loading a theme reads every cursor in it.
std::optional<CursorImage> loadThemeCursor(std::span<const char* const> names, const char* theme, int size);

}  // namespace brisk
