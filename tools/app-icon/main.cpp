// brisk-app-icon: draws the application's icon, the add glyph on a rounded square in the colours the
// seed gives a floating action button, and writes it as a PNG.
//
//   brisk-app-icon OUTPUT.png SIZE SEED      (SEED as RRGGBB)

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "color/color_scheme.h"
#include "core/scheduler.h"
#include "render/align.h"
#include "render/background.h"
#include "render/icon.h"
#include "paint/surface.h"
#include "render/view_tree.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: brisk-app-icon OUTPUT.png SIZE SEED\n");
    return 2;
  }
  char* end = nullptr;
  const long size = std::strtol(argv[2], &end, 10);
  if (*end != '\0' || size < 16 || size > 1024) {
    std::fprintf(stderr, "brisk-app-icon: SIZE must be 16 to 1024 pixels, not '%s'\n", argv[2]);
    return 2;
  }
  const unsigned long seed = std::strtoul(argv[3], &end, 16);
  if (*end != '\0' || seed > 0xFFFFFF) {
    std::fprintf(stderr, "brisk-app-icon: SEED must be RRGGBB, not '%s'\n", argv[3]);
    return 2;
  }
  try {
    const auto scheme = brisk::color::schemeFromSeed(0xFF000000u | static_cast<std::uint32_t>(seed));
    const double extent = static_cast<double>(size);
    brisk::Scheduler scheduler;
    brisk::ViewTree tree(scheduler, {extent, extent});
    brisk::Surface surface(static_cast<int>(size), static_cast<int>(size));
    tree.setBackground(0x00000000);
    // The same proportions as the floating action button: a 16/56 corner and a 24/56 glyph.
    tree.attach(brisk::Background(
        scheme.primaryContainer,
        brisk::Center(brisk::Icon(brisk::Icons::add, extent * 24 / 56 * 1.4, scheme.onPrimaryContainer)),
        extent * 16 / 56));
    tree.drawFrame(surface);
    surface.writePng(argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "brisk-app-icon: %s\n", error.what());
    return 1;
  }
  return 0;
}
