// brisk-app-icon: draws the application's icon, the add glyph on a rounded square in the colours the
// seed gives a floating action button, and writes it as a PNG or as a macOS icon file.
//
//   brisk-app-icon OUTPUT.png SIZE SEED   one PNG, SIZE from 16 to 1024 pixels
//   brisk-app-icon OUTPUT.icns SEED       every size macOS draws an application icon at
//   brisk-app-icon OUTPUT.cpp SEED        the sizes an X11 window offers (_NET_WM_ICON), as a C++ source
//                                         that defines brisk::windowIcon() (host/window_icon.h)
//
// SEED is written RRGGBB.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "color/color_scheme.h"
#include "core/scheduler.h"
#include "material/icon.h"
#include "paint/surface.h"
#include "render/align.h"
#include "render/background.h"
#include "render/view_tree.h"
#include "tools/app-icon/icns.h"

namespace {

constexpr const char* kUsage =
    "usage: brisk-app-icon OUTPUT.png SIZE SEED\n"
    "       brisk-app-icon OUTPUT.icns SEED\n"
    "       brisk-app-icon OUTPUT.cpp SEED\n";

// What window managers show in title bars, task switchers and panels.
constexpr int kWindowIconSizes[] = {16, 32, 48, 64};

brisk::Surface drawIcon(const brisk::color::ColorScheme& scheme, int size) {
  const double extent = size;
  brisk::Scheduler scheduler;
  brisk::ViewTree tree(scheduler, {extent, extent});
  brisk::Surface surface(size, size);
  tree.setBackground(0x00000000);
  // The same proportions as the floating action button: a 16/56 corner and a 24/56 glyph.
  tree.attach(brisk::Background(
      scheme.primaryContainer,
      brisk::Center(brisk::Icon(brisk::Icons::add, extent * 24 / 56 * 1.4, scheme.onPrimaryContainer)),
      extent * 16 / 56));
  tree.drawFrame(surface);
  return surface;
}

void writePng(const brisk::color::ColorScheme& scheme, int size, const std::string& pngPath) {
  drawIcon(scheme, size).writePng(pngPath);
}

void writeWindowIcon(const brisk::color::ColorScheme& scheme, const std::filesystem::path& output) {
  std::ofstream stream(output, std::ios::trunc);
  stream << "// Drawn by brisk-app-icon.\n#include \"host/window_icon.h\"\n\nnamespace brisk {\nnamespace {\n\n"
            "constexpr std::uint32_t kIcon[] = {\n";
  for (const int size : kWindowIconSizes) {
    const brisk::Surface surface = drawIcon(scheme, size);
    stream << size << ", " << size << ",\n";
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x)
        stream << "0x" << std::hex << surface.pixel(x, y).argb << std::dec << "u,";
      stream << '\n';
    }
  }
  stream << "};\n\n}  // namespace\n\nstd::span<const std::uint32_t> windowIcon() {\n  return kIcon;\n}\n\n"
            "}  // namespace brisk\n";
  if (!stream.flush()) throw std::runtime_error("cannot write " + output.string());
}

std::string readAndRemove(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  std::ostringstream contents;
  contents << stream.rdbuf();
  stream.close();
  std::filesystem::remove(file);
  if (contents.str().empty()) throw std::runtime_error("cannot read back " + file.string());
  return contents.str();
}

/// Draws each size once, through a PNG file beside the output, and writes the icon file.
void writeIcns(const brisk::color::ColorScheme& scheme, const std::filesystem::path& output) {
  std::map<int, std::string> pngs;
  for (const brisk::tools::IcnsSlot& slot : brisk::tools::kIcnsSlots) {
    if (pngs.contains(slot.pixels)) continue;
    const std::filesystem::path part = output.string() + "." + std::to_string(slot.pixels) + ".png";
    writePng(scheme, slot.pixels, part.string());
    pngs[slot.pixels] = readAndRemove(part);
  }
  std::vector<brisk::tools::IcnsImage> images;
  for (const brisk::tools::IcnsSlot& slot : brisk::tools::kIcnsSlots)
    images.push_back({slot.type, pngs.at(slot.pixels)});
  std::ofstream stream(output, std::ios::binary | std::ios::trunc);
  stream << brisk::tools::icnsFile(images);
  if (!stream.flush()) throw std::runtime_error("cannot write " + output.string());
}

bool parseSeed(const char* text, std::uint32_t& seed) {
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 16);
  if (*text == '\0' || *end != '\0' || value > 0xFFFFFF) return false;
  seed = 0xFF000000u | static_cast<std::uint32_t>(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const auto extension = argc >= 2 ? std::filesystem::path(argv[1]).extension() : "";
  const bool icns = extension == ".icns";
  const bool windowIcon = extension == ".cpp";
  if (argc != (icns || windowIcon ? 3 : 4)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  long size = 0;
  if (!icns && !windowIcon) {
    char* end = nullptr;
    size = std::strtol(argv[2], &end, 10);
    if (*end != '\0' || size < 16 || size > 1024) {
      std::fprintf(stderr, "brisk-app-icon: SIZE must be 16 to 1024 pixels, not '%s'\n", argv[2]);
      return 2;
    }
  }
  const char* seedText = argv[argc - 1];
  std::uint32_t seed = 0;
  if (!parseSeed(seedText, seed)) {
    std::fprintf(stderr, "brisk-app-icon: SEED must be RRGGBB, not '%s'\n", seedText);
    return 2;
  }
  try {
    const auto scheme = brisk::color::schemeFromSeed(seed);
    if (icns) {
      writeIcns(scheme, argv[1]);
    } else if (windowIcon) {
      writeWindowIcon(scheme, argv[1]);
    } else {
      writePng(scheme, static_cast<int>(size), argv[1]);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "brisk-app-icon: %s\n", error.what());
    return 1;
  }
  return 0;
}
