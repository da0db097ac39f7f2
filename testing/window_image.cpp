/*
 * Writes a captured window image as a PNG and counts its pixels that differ from a rendered
 * surface.
 */
#include "testing/window_image.h"

#include "paint/surface.h"

namespace brisk::testing {

void WindowImage::writePng(const std::string& path) const {
  // Surface is given a pointer to writable bytes, while `pixels` is const in this method.
  std::vector<std::uint32_t> copy = pixels;
  const Surface lent(reinterpret_cast<std::uint8_t*>(copy.data()), area.width, area.height,
                     area.width * static_cast<int>(sizeof(std::uint32_t)));
  lent.writePng(path);
}

int differingPixels(const WindowImage& image, const Surface& reference) {
  int count = 0;
  const PixelArea& area = image.area;
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + area.width; ++x) {
      // Captured pixels are opaque, so the reference's alpha is forced to 0xFF: 0x00102030 equals
      // a captured 0xFF102030.
      if (image.at(x, y).argb != (reference.pixel(x, y).argb | 0xFF000000u)) ++count;
    }
  }
  return count;
}

}  // namespace brisk::testing
