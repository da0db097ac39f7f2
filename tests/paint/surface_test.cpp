/*
 * Paints through a canvas and reads single pixels back as unpremultiplied colours. A surface
 * either starts out transparent with its own pixels or draws straight into memory the caller
 * lends, where alpha is ignored on reading. PNG files must carry colour and alpha through
 * unchanged, and a bad stride or path must end in std::runtime_error.
 */
#include "paint/surface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "tests/paint/painting.h"

namespace brisk {
namespace {

using testing::Painting;

TEST(PaintSurface, starts_transparent) {
  const Surface surface(4, 3);
  EXPECT_EQ(surface.width(), 4);
  EXPECT_EQ(surface.height(), 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(surface.pixel(x, y), Color(0x00000000));
  }
}

TEST(PaintSurface, reads_pixels_back_unpremultiplied) {
  Painting painting(2, 1);
  painting.canvas.fillRect({0, 0, 1, 1}, Color(0x80FF4020));
  painting.canvas.fillRect({1, 0, 1, 1}, Color(0x20FFFFFF));
  const Color half = painting.surface.pixel(0, 0);
  EXPECT_EQ(half.alpha(), 0x80);
  // Colours are stored multiplied by alpha, so at alpha 0x80 one stored step is about two steps of
  // colour: green 64 × 128 / 255 is stored as 32 and reads back as 32 × 255 / 128 = 63.75.
  EXPECT_NEAR(half.red(), 0xFF, 1);
  EXPECT_NEAR(half.green(), 0x40, 2);
  EXPECT_NEAR(half.blue(), 0x20, 2);
  EXPECT_EQ(painting.surface.pixel(1, 0), Color(0x20FFFFFF));
}

TEST(PaintSurface, paints_into_lent_memory_and_reads_it_as_opaque) {
  constexpr int kWidth = 3;
  constexpr int kHeight = 2;
  constexpr int stride = kWidth * 4;
  // An XRGB window buffer: the top byte is whatever the host left there.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * kHeight, 0);
  {
    Surface surface(pixels.data(), kWidth, kHeight, stride);
    Canvas(surface).fillRect({1, 1, 1, 1}, Color(0xFF336699));
    EXPECT_EQ(surface.pixel(1, 1), Color(0xFF336699));
    EXPECT_EQ(surface.pixel(0, 0), Color(0xFF000000));
  }
  // Row 1 starts 12 bytes in, and words[1] is its pixel at x = 1. The mask drops the undefined top
  // byte.
  const auto* words = reinterpret_cast<const std::uint32_t*>(pixels.data() + stride);
  EXPECT_EQ(words[1] & 0xFFFFFF, 0x336699u)
      << "the caller's memory holds the painting after the surface is gone";
}

TEST(PaintSurface, refuses_a_stride_too_small_for_the_width) {
  std::vector<std::uint8_t> pixels(64);
  // Eight pixels need 32 bytes a row. The 64 bytes would hold both rows, so the stride of 4 is the
  // only reason to throw.
  EXPECT_THROW(Surface(pixels.data(), 8, 2, 4), std::runtime_error);
}

TEST(PaintSurface, writes_a_png_that_reads_back_the_same) {
  Painting painting(5, 4);
  painting.canvas.fillRect({0, 0, 5, 2}, Color(0xFF102030));
  // Leaves opaque, translucent and untouched clear pixels, so the round trip covers all three.
  painting.canvas.fillRect({1, 2, 2, 2}, Color(0x80C0FFEE));
  const auto path = std::filesystem::path(BRISK_BINARY_DIR) / "paint_surface_round_trip.png";
  painting.surface.writePng(path.string());

  const Surface png = Surface::readPng(path.string());
  ASSERT_EQ(png.width(), 5);
  ASSERT_EQ(png.height(), 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(png.pixel(x, y), painting.surface.pixel(x, y)) << "at " << x << "," << y;
  }
  std::filesystem::remove(path);
}

TEST(PaintSurface, names_the_path_when_a_png_cannot_be_written_or_read) {
  const Surface surface(2, 2);
  const std::string path = "/nonexistent-folder/out.png";
  const std::pair<const char*, std::function<void()>> operations[] = {
      {"write", [&] { surface.writePng(path); }},
      {"read", [&] { Surface::readPng(path); }},
  };
  for (const auto& [name, operation] : operations) {
    try {
      operation();
      ADD_FAILURE() << name << " of a file in a missing folder succeeded";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << name << ": " << error.what();
    }
  }
}

}  // namespace
}  // namespace brisk
