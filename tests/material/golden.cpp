/*
 * Checks a rendered surface against a stored PNG, or overwrites that PNG when the environment asks
 * for it. A comparison first clears the previous run's output, then loads the reference, compares
 * the sizes and finally the pixels. Each mismatch saves the render and returns a message naming
 * it, and an empty string stands for a match. The diff image is written only when the sizes agree.
 */
#include "tests/material/golden.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace brisk::testing {
namespace {

// Compares all four bytes, alpha included, and returns the worst: 0xFF102030 against 0xFF122530
// differs by 2, 5 and 0, giving 5. The bytes become int before subtracting, since unsigned values
// would wrap.
int channelDifference(std::uint32_t a, std::uint32_t b) {
  int largest = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int difference =
        std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    largest = std::max(largest, difference);
  }
  return largest;
}

// Only the exact value "1" turns updating on; an unset variable or "true" leaves the comparison
// running.
bool updating() {
  const char* update = std::getenv("BRISK_UPDATE_GOLDENS");
  return update != nullptr && std::string(update) == "1";
}

}  // namespace

std::string matchesGolden(const Surface& surface, const std::string& name) {
  const std::filesystem::path reference =
      std::filesystem::path(BRISK_SOURCE_DIR) / "tests/material/golden" / (name + ".png");
  if (updating()) {
    surface.writePng(reference.string());
    return {};
  }

  const std::filesystem::path outputDir = std::filesystem::path(BRISK_BINARY_DIR) / "tests/material";
  std::filesystem::create_directories(outputDir);
  const std::filesystem::path actualPath = outputDir / (name + ".actual.png");
  const std::filesystem::path diffPath = outputDir / (name + ".diff.png");
  // Without this, a passing run would leave an earlier failure's images behind. Removing a file
  // that doesn't exist is no error.
  std::filesystem::remove(actualPath);
  std::filesystem::remove(diffPath);

  std::optional<Surface> expected;
  try {
    expected.emplace(Surface::readPng(reference.string()));
  } catch (const std::runtime_error& error) {
    surface.writePng(actualPath.string());
    return std::string(error.what()) + "; the render is in " + actualPath.string() +
           " (run with BRISK_UPDATE_GOLDENS=1 to create the reference)";
  }
  const int width = surface.width();
  const int height = surface.height();
  if (expected->width() != width || expected->height() != height) {
    surface.writePng(actualPath.string());
    std::ostringstream message;
    message << name << ": the reference is " << expected->width() << "x" << expected->height()
            << ", the render " << width << "x" << height << "; see " << actualPath.string();
    return message.str();
  }

  // One element per pixel, row after row. Casting the width first makes the multiplication happen
  // in size_t instead of int.
  std::vector<std::uint32_t> diff(static_cast<std::size_t>(width) * height);
  int changed = 0;
  int largest = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t want = expected->pixel(x, y).argb;
      const int difference = channelDifference(want, surface.pixel(x, y).argb);
      largest = std::max(largest, difference);
      // A difference equal to the tolerance passes: 2 is a match, 3 counts as changed.
      if (difference > kGoldenTolerance) ++changed;
      // Unchanged pixels are shown faded, so the red ones stand out against the picture.
      const std::uint32_t grey = 0xC0 + (((want >> 8) & 0xFF) >> 2);
      // The grey comes from the reference's green byte, squeezed into 0xC0 to 0xFF: 0x40 gives
      // 0xD0. It can't overflow its byte, so the shifts never spill into a neighbouring channel.
      diff[static_cast<std::size_t>(y) * width + x] =
          difference > kGoldenTolerance ? 0xFFFF0000u : 0xFF000000u | grey << 16 | grey << 8 | grey;
    }
  }
  if (changed == 0) return {};

  surface.writePng(actualPath.string());
  // The last argument is the row length in bytes, four per pixel without padding.
  Surface(reinterpret_cast<std::uint8_t*>(diff.data()), width, height, width * 4).writePng(diffPath.string());
  std::ostringstream message;
  message << name << ": " << changed << " pixels differ by more than " << kGoldenTolerance << " (largest "
          << largest << "); see " << actualPath.string() << " and " << diffPath.string();
  return message.str();
}

}  // namespace brisk::testing
