/*
 * Looks a cursor up under each name in turn with libXcursor and returns its first image as an
 * owned copy, or nothing when no name gives a usable one.
 */
#include "host/wayland/theme_cursor.h"

#include <X11/Xcursor/Xcursor.h>

namespace brisk {

std::optional<CursorImage> loadThemeCursor(std::span<const char* const> names, const char* theme, int size) {
  for (const char* name : names) {
    XcursorImages* images = XcursorLibraryLoadImages(name, theme, size);
    if (images == nullptr) continue;
    std::optional<CursorImage> cursor;
    if (images->nimage > 0 && images->images[0]->width > 0 && images->images[0]->height > 0) {
      const XcursorImage& image = *images->images[0];
      const auto* pixels = image.pixels;
      cursor = CursorImage{.size = {static_cast<int>(image.width), static_cast<int>(image.height)},
                           .hotspotX = static_cast<int>(image.xhot),
                           .hotspotY = static_cast<int>(image.yhot),
                           .pixels = {pixels, pixels + static_cast<std::size_t>(image.width) * image.height}};
    }
    // The pixels were copied into the vector above, so the library's images can go; an empty image
    // moves on to the next name.
    XcursorImagesDestroy(images);
    if (cursor) return cursor;
  }
  return std::nullopt;
}

}  // namespace brisk
