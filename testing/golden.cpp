/*
 * Compares a rendered surface with a stored reference PNG and turns the outcome into a message
 * that is empty on a match. matchesGolden clears the output images of an earlier run, then lets
 * difference() compare and write its evidence. Only after a mismatch does it ask updating()
 * whether to overwrite the reference, and it returns the message in both cases. differingPixels
 * stands apart: it counts exactly, with no tolerance and no files.
 */
#include "testing/golden.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "paint/surface.h"

namespace brisk::testing {
namespace {

// Takes the largest gap over the four bytes, alpha included, not their sum: 0xFF102030 against
// 0xFF132031 has gaps of 3 and 1 and gives 3.
int channelDifference(Color a, Color b) {
  int largest = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // Both bytes become int before the subtraction, so a smaller one minus a larger one goes
    // negative instead of wrapping.
    const int difference =
        std::abs(static_cast<int>((a.argb >> shift) & 0xFF) - static_cast<int>((b.argb >> shift) & 0xFF));
    largest = std::max(largest, difference);
  }
  return largest;
}

bool updating() {
  // Only the exact value "1" switches updating on; unset, empty or "true" leaves the references
  // alone.
  const char* update = std::getenv("BRISK_UPDATE_GOLDENS");
  return update != nullptr && std::string(update) == "1";
}

/// What differs between `surface` and the reference image, leaving the render in `actual` and the changed
/// pixels in `diffPath` when something does; empty when nothing does.
std::string difference(const Surface& surface, const std::filesystem::path& reference,
                       const std::filesystem::path& actual, const std::filesystem::path& diffPath,
                       int ignoredRows) {
  // Optional because the surface is created inside the try block but used after it.
  std::optional<Surface> expected;
  try {
    expected.emplace(Surface::readPng(reference.string()));
  } catch (const std::runtime_error&) {
    // With no reference to compare against, only the render is written, without a diff image; the
    // size mismatch below does the same.
    surface.writePng(actual.string());
    return "cannot read " + reference.string() + "; the render is in " + actual.string() +
           " (BRISK_UPDATE_GOLDENS=1 writes it as the reference)";
  }
  const int width = surface.width();
  const int height = surface.height();
  // The sizes must agree before the loop, which reads the reference at the render's coordinates.
  if (expected->width() != width || expected->height() != height) {
    surface.writePng(actual.string());
    std::ostringstream message;
    message << reference.string() << " is " << expected->width() << "x" << expected->height()
            << ", the render " << width << "x" << height << "; see " << actual.string();
    return message.str();
  }

  std::vector<std::uint32_t> diff(static_cast<std::size_t>(width) * height);
  int changed = 0;
  int largest = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Color want = expected->pixel(x, y);
      // Ignored rows count as equal, so they also appear faded in the diff and do not raise
      // `largest`. With a height of 600 and 20 ignored rows, y 580 to 599 are skipped.
      const int channel = y < height - ignoredRows ? channelDifference(want, surface.pixel(x, y)) : 0;
      largest = std::max(largest, channel);
      if (channel > kGoldenTolerance) ++changed;
      // Unchanged pixels are shown faded, so the red ones stand out against the picture.
      const std::uint32_t grey = 0xC0 + (want.green() >> 2);
      // A green of 0x80 gives the grey 0xC0 + 0x20 = 0xE0, so an unchanged pixel becomes
      // 0xFFE0E0E0.
      diff[static_cast<std::size_t>(y) * width + x] =
          channel > kGoldenTolerance ? 0xFFFF0000u : 0xFF000000u | grey << 16 | grey << 8 | grey;
    }
  }
  // Differences within the tolerance end here, with no image written.
  if (changed == 0) return {};

  surface.writePng(actual.string());
  // The surface is built on the memory of `diff`, four bytes to a pixel, so the vector has to stay
  // alive until the PNG is written.
  Surface(reinterpret_cast<std::uint8_t*>(diff.data()), width, height,
          width * static_cast<int>(sizeof(std::uint32_t)))
      .writePng(diffPath.string());
  std::ostringstream message;
  message << reference.filename().string() << ": " << changed << " pixels differ by more than "
          << kGoldenTolerance << " (largest " << largest << "); see " << actual.string() << " and "
          << diffPath.string();
  return message.str();
}

}  // namespace

std::string matchesGolden(const Surface& surface, const std::filesystem::path& reference,
                          const std::filesystem::path& outputDirectory, int ignoredRows) {
  std::filesystem::create_directories(outputDirectory);
  const std::string name = reference.stem().string();
  const std::filesystem::path actual = outputDirectory / (name + ".actual.png");
  const std::filesystem::path diff = outputDirectory / (name + ".diff.png");
  // Without this, images from an earlier failure would still lie there after a match. Removing a
  // file that does not exist is no error.
  std::filesystem::remove(actual);
  std::filesystem::remove(diff);

  const std::string mismatch = difference(surface, reference, actual, diff, ignoredRows);
  // A reference that matches within the tolerance is not rewritten, even when updating is on.
  if (mismatch.empty() || !updating()) return mismatch;
  std::filesystem::create_directories(reference.parent_path());
  surface.writePng(reference.string());
  return mismatch + "; BRISK_UPDATE_GOLDENS=1 rewrote the reference, run again to check it";
}

// Walks the size of `a` and reads `b` at the same coordinates, so `b` must be at least as large. A
// channel that is off by one already counts.
int differingPixels(const Surface& a, const Surface& b) {
  int differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
  }
  return differing;
}

}  // namespace brisk::testing
