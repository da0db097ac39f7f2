#include "tests/material/golden.h"

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

namespace brisk::testing {
namespace {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

std::uint32_t pixelAt(cairo_surface_t* image, int x, int y) {
  const unsigned char* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
  return reinterpret_cast<const std::uint32_t*>(row)[x];
}

int channelDifference(std::uint32_t a, std::uint32_t b) {
  int largest = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int difference =
        std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    largest = std::max(largest, difference);
  }
  return largest;
}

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
  std::filesystem::remove(actualPath);
  std::filesystem::remove(diffPath);

  SurfacePtr expected(cairo_image_surface_create_from_png(reference.c_str()));
  if (cairo_surface_status(expected.get()) != CAIRO_STATUS_SUCCESS) {
    surface.writePng(actualPath.string());
    return "cannot read " + reference.string() + "; the render is in " + actualPath.string() +
           " (run with BRISK_UPDATE_GOLDENS=1 to create the reference)";
  }
  cairo_surface_t* actual = surface.cairoSurface();
  cairo_surface_flush(actual);
  const int width = surface.width();
  const int height = surface.height();
  if (cairo_image_surface_get_width(expected.get()) != width ||
      cairo_image_surface_get_height(expected.get()) != height) {
    surface.writePng(actualPath.string());
    std::ostringstream message;
    message << name << ": the reference is " << cairo_image_surface_get_width(expected.get()) << "x"
            << cairo_image_surface_get_height(expected.get()) << ", the render " << width << "x" << height
            << "; see " << actualPath.string();
    return message.str();
  }

  SurfacePtr diff(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  cairo_surface_flush(diff.get());
  int changed = 0;
  int largest = 0;
  for (int y = 0; y < height; ++y) {
    auto* diffRow = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(diff.get()) +
                                                     y * cairo_image_surface_get_stride(diff.get()));
    for (int x = 0; x < width; ++x) {
      const std::uint32_t want = pixelAt(expected.get(), x, y);
      const int difference = channelDifference(want, pixelAt(actual, x, y));
      largest = std::max(largest, difference);
      if (difference > kGoldenTolerance) ++changed;
      // Unchanged pixels are shown faded, so the red ones stand out against the picture.
      const std::uint32_t grey = 0xC0 + (((want >> 8) & 0xFF) >> 2);
      diffRow[x] = difference > kGoldenTolerance ? 0xFFFF0000u : 0xFF000000u | grey << 16 | grey << 8 | grey;
    }
  }
  if (changed == 0) return {};

  cairo_surface_mark_dirty(diff.get());
  surface.writePng(actualPath.string());
  cairo_surface_write_to_png(diff.get(), diffPath.c_str());
  std::ostringstream message;
  message << name << ": " << changed << " pixels differ by more than " << kGoldenTolerance << " (largest "
          << largest << "); see " << actualPath.string() << " and " << diffPath.string();
  return message.str();
}

}  // namespace brisk::testing
