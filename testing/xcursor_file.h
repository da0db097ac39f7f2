#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace brisk::testing {

/// One image of a cursor: square, `size` pixels a side, every pixel `pixel` (premultiplied 0xAARRGGBB).
struct XcursorImage {
  int size = 24;
  int hotspotX = 0;
  int hotspotY = 0;
  std::uint32_t pixel = 0xFF000000;
};

/// Writes a cursor file as themes ship them (the Xcursor format): a table of contents, then one image
/// chunk per size.
void writeXcursorFile(const std::filesystem::path& path, const std::vector<XcursorImage>& images);

}  // namespace brisk::testing
