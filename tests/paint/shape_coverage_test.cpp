#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "paint/shape_coverage_p.h"

namespace brisk {
namespace {

struct CoverageCase {
  const char* name;
  DeviceCircle circle;
  DeviceRoundRect rect;
  friend std::ostream& operator<<(std::ostream& out, const CoverageCase& c) { return out << c.name; }
};

bool insideBoth(double x, double y, const DeviceCircle& circle, const DeviceRoundRect& rect) {
  const double dx = x - circle.x;
  const double dy = y - circle.y;
  if (dx * dx + dy * dy > circle.radius * circle.radius) return false;
  if (x < rect.left || x > rect.right || y < rect.top || y > rect.bottom) return false;
  // Beyond the corner arcs' centres, within the radius of the nearest one.
  const double cx = std::clamp(x, rect.left + rect.radius, rect.right - rect.radius);
  const double cy = std::clamp(y, rect.top + rect.radius, rect.bottom - rect.radius);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= rect.radius * rect.radius;
}

// The area by counting: a grid of 64 × 64 samples in the pixel, the corners first, since a pixel whose four
// corners are inside both (convex) shapes is covered whole.
double sampledArea(int x, int y, const DeviceCircle& circle, const DeviceRoundRect& rect) {
  if (insideBoth(x, y, circle, rect) && insideBoth(x + 1, y, circle, rect) &&
      insideBoth(x, y + 1, circle, rect) && insideBoth(x + 1, y + 1, circle, rect)) {
    return 1;
  }
  constexpr int kGrid = 64;
  int inside = 0;
  for (int j = 0; j < kGrid; ++j) {
    for (int i = 0; i < kGrid; ++i) {
      inside += insideBoth(x + (i + 0.5) / kGrid, y + (j + 0.5) / kGrid, circle, rect) ? 1 : 0;
    }
  }
  return static_cast<double>(inside) / (kGrid * kGrid);
}

class ShapeCoverage : public ::testing::TestWithParam<CoverageCase> {};

using Blend = std::function<void(const PixelBuffer& pixels, const PixelRect& clip)>;

// Blends within a clip that cuts across the shape and its edges: every pixel within it is as blending the
// whole buffer left it, and none outside it changes.
void expectClippedAsWhole(const Blend& blend, int width, int height,
                          const std::vector<std::uint32_t>& whole) {
  const PixelRect clip{width / 3, height / 4, width / 3, height / 2};
  std::vector<std::uint32_t> words(static_cast<std::size_t>(width) * height, 0);
  blend({reinterpret_cast<std::uint8_t*>(words.data()), width, height, width * 4}, clip);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool inside = x >= clip.x && x < clip.x + clip.width && y >= clip.y && y < clip.y + clip.height;
      const std::size_t i = static_cast<std::size_t>(y) * width + x;
      ASSERT_EQ(words[i], inside ? whole[i] : 0u) << "pixel (" << x << ", " << y << ")";
    }
  }
}

// Within 0.03 of the area: the curves are taken as straight across a pixel (1/(24 R) of its area for a
// radius of R pixels) and the grid itself is good to about 1/64 at an edge.
TEST_P(ShapeCoverage, is_the_area_of_the_pixel_inside_both_shapes) {
  const CoverageCase& c = GetParam();
  ASSERT_TRUE(coversAccurately(c.circle, c.rect));
  const int left = static_cast<int>(std::floor(std::max(c.rect.left, c.circle.x - c.circle.radius))) - 1;
  const int right = static_cast<int>(std::ceil(std::min(c.rect.right, c.circle.x + c.circle.radius))) + 1;
  const int top = static_cast<int>(std::floor(std::max(c.rect.top, c.circle.y - c.circle.radius))) - 1;
  const int bottom = static_cast<int>(std::ceil(std::min(c.rect.bottom, c.circle.y + c.circle.radius))) + 1;
  double worst = 0;
  int partial = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const double expected = sampledArea(x, y, c.circle, c.rect);
      const double actual = coverage(x, y, c.circle, c.rect);
      ASSERT_NEAR(actual, expected, 0.03) << "pixel (" << x << ", " << y << ")";
      worst = std::max(worst, std::abs(actual - expected));
      partial += expected > 0 && expected < 1 ? 1 : 0;
    }
  }
  EXPECT_GT(partial, 0) << "the case has edges to cover";
  std::cout << "largest difference from the area: " << worst << "\n";

  // Blending finds the covered pixels row by row; each gets its coverage as the opaque source's alpha.
  const int width = right + 1;
  const int height = bottom + 1;
  std::vector<std::uint32_t> words(static_cast<std::size_t>(width) * height, 0);
  const PixelBuffer pixels{reinterpret_cast<std::uint8_t*>(words.data()), width, height, width * 4};
  // The rectangle's rows are kept for the whole buffer and serve any clip, as the canvas keeps them.
  const RoundRectRows rows(c.rect, {0, 0, width, height});
  const Blend blend = [&](const PixelBuffer& into, const PixelRect& clip) {
    blendCircleInRoundRect(into, clip, c.circle, rows, 0xFF000000);
  };
  blend(pixels, {0, 0, width, height});
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto alpha = static_cast<std::uint32_t>(coverage(x, y, c.circle, c.rect) * 255 + 0.5);
      ASSERT_EQ(words[static_cast<std::size_t>(y) * width + x], alpha << 24)
          << "pixel (" << x << ", " << y << ")";
    }
  }
  expectClippedAsWhole(blend, width, height, words);
}

// The rectangle alone, as a button's container is filled: each pixel gets its area inside the rectangle.
TEST_P(ShapeCoverage, fills_the_rectangle_alone_by_each_pixels_area_inside_it) {
  const DeviceRoundRect& rect = GetParam().rect;
  ASSERT_TRUE(coversAccurately(rect));
  const int width = static_cast<int>(std::ceil(rect.right)) + 2;
  const int height = static_cast<int>(std::ceil(rect.bottom)) + 2;
  const DeviceCircle everywhere{width / 2.0, height / 2.0, static_cast<double>(width + height)};
  std::vector<std::uint32_t> words(static_cast<std::size_t>(width) * height, 0);
  const PixelBuffer pixels{reinterpret_cast<std::uint8_t*>(words.data()), width, height, width * 4};
  const RoundRectRows rows(rect, {0, 0, width, height});
  const Blend blend = [&](const PixelBuffer& into, const PixelRect& clip) {
    blendRoundRect(into, clip, rows, 0xFF000000);
  };
  blend(pixels, {0, 0, width, height});
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double alpha = (words[static_cast<std::size_t>(y) * width + x] >> 24) / 255.0;
      ASSERT_NEAR(alpha, sampledArea(x, y, everywhere, rect), 0.03 + 0.5 / 255)
          << "pixel (" << x << ", " << y << ")";
    }
  }
  expectClippedAsWhole(blend, width, height, words);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeCoverage,
    ::testing::Values(
        // A 56-pixel button with 16-pixel corners, off whole pixels, and circles inside it, crossing its
        // straight sides and its corners, and covering it.
        CoverageCase{"circle_inside", {48.3, 38.6, 12.4}, {20.25, 10.5, 76.25, 66.5, 16}},
        CoverageCase{"circle_across_sides_and_corners", {40.7, 31.2, 30.3}, {20.25, 10.5, 76.25, 66.5, 16}},
        CoverageCase{"circle_across_one_corner", {30.1, 60.9, 14.8}, {20.25, 10.5, 76.25, 66.5, 16}},
        CoverageCase{"circle_covering", {48.3, 38.6, 60}, {20.25, 10.5, 76.25, 66.5, 16}},
        // A pill at pixel ratio 1.5, whose sides are too short for shrinking by half a pixel.
        CoverageCase{"pill", {102.3, 51.4, 35.2}, {12, 31.125, 138, 91.125, 30}},
        CoverageCase{"sharp_corners", {30.4, 40.2, 24.6}, {10.3, 10.6, 80.2, 60.7, 0}},
        CoverageCase{"tightest_circle", {20.5, 20.2, 4}, {10, 10, 40, 40, 8}},
        CoverageCase{"tightest_corners", {30.2, 20.7, 30}, {10.5, 10.25, 50.5, 40.25, 4}}),
    [](const ::testing::TestParamInfo<CoverageCase>& testCase) { return std::string(testCase.param.name); });

TEST(ShapeCoverageAccuracy, leaves_tighter_curves_to_cairo) {
  EXPECT_FALSE(coversAccurately({10, 10, 3.5}, {0, 0, 20, 20, 4}));
  EXPECT_FALSE(coversAccurately({10, 10, 8}, {0, 0, 20, 20, 1}));
  EXPECT_FALSE(coversAccurately({10, 10, 8}, {0, 0, 20, 20, 3.5}));
  EXPECT_TRUE(coversAccurately({10, 10, 8}, {0, 0, 20, 20, 0}));
  EXPECT_TRUE(coversAccurately({10, 10, 0}, {0, 0, 20, 20, 4})) << "nothing to cover";
  EXPECT_FALSE(coversAccurately(DeviceRoundRect{0, 0, 20, 20, 3.5}));
  EXPECT_TRUE(coversAccurately(DeviceRoundRect{0, 0, 20, 20, 4}));
}

// A small buffer of premultiplied pixels, each row followed by padding that must stay untouched.
struct Buffer {
  static constexpr int kWidth = 12;
  static constexpr int kHeight = 10;
  static constexpr int kStridePixels = 16;
  static constexpr std::uint32_t kPadding = 0xDEADBEEF;

  explicit Buffer(std::uint32_t (*fill)(int x, int y)) : words(kStridePixels * kHeight, kPadding) {
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) at(x, y) = fill(x, y);
    }
  }
  std::uint32_t& at(int x, int y) { return words[static_cast<std::size_t>(y) * kStridePixels + x]; }
  static RoundRectRows rows(const DeviceRoundRect& rect) { return {rect, {0, 0, kWidth, kHeight}}; }
  PixelBuffer pixels(bool opaque = false) {
    return {reinterpret_cast<std::uint8_t*>(words.data()), kWidth, kHeight, kStridePixels * 4, opaque};
  }
  std::vector<std::uint32_t> words;
};

// OVER as it is defined, channel by channel: src + dst × (255 − src alpha) / 255, to the nearest integer.
std::uint32_t over(std::uint32_t source, std::uint32_t destination) {
  const std::uint32_t keep = 255 - (source >> 24);
  std::uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t d = (destination >> shift) & 0xFF;
    const auto blended = (source >> shift & 0xFF) + static_cast<std::uint32_t>(std::lround(d * keep / 255.0));
    result |= blended << shift;
  }
  return result;
}

std::uint32_t mixedPixels(int x, int y) {
  // Opaque, translucent and clear premultiplied pixels, all channels different.
  constexpr std::uint32_t kPixels[] = {0xFFE8EEF4, 0x80402010, 0x00000000,
                                       0xFF000000, 0x7F7F7F7F, 0xC0B0A090};
  return kPixels[(x + 3 * y) % 6];
}

// A circle and a rectangle that cover the whole buffer, so that every pixel is covered whole.
constexpr DeviceCircle kEverywhere{6, 5, 40};
constexpr DeviceRoundRect kWholeBuffer{-4, -4, 16, 14, 3};
constexpr std::uint32_t kSource = 0x3D0B0A0C;  // premultiplied

TEST(ShapeCoverageBlend, rounds_a_covered_pixel_as_over_does) {
  Buffer buffer(mixedPixels);
  const PixelRect changed = blendCircleInRoundRect(buffer.pixels(), {0, 0, Buffer::kWidth, Buffer::kHeight},
                                                   kEverywhere, Buffer::rows(kWholeBuffer), kSource);
  EXPECT_EQ(changed.x, 0);
  EXPECT_EQ(changed.y, 0);
  EXPECT_EQ(changed.width, Buffer::kWidth);
  EXPECT_EQ(changed.height, Buffer::kHeight);
  for (int y = 0; y < Buffer::kHeight; ++y) {
    for (int x = 0; x < Buffer::kWidth; ++x) {
      EXPECT_EQ(buffer.at(x, y), over(kSource, mixedPixels(x, y))) << "pixel (" << x << ", " << y << ")";
    }
    EXPECT_EQ(buffer.at(Buffer::kWidth, y), Buffer::kPadding) << "row " << y << " ends at its width";
  }
}

TEST(ShapeCoverageBlend, changes_nothing_outside_the_clip) {
  Buffer buffer(mixedPixels);
  const PixelRect clip{3, 2, 5, 4};
  const PixelRect changed =
      blendCircleInRoundRect(buffer.pixels(), clip, kEverywhere, Buffer::rows(kWholeBuffer), kSource);
  EXPECT_EQ(changed.x, clip.x);
  EXPECT_EQ(changed.y, clip.y);
  EXPECT_EQ(changed.width, clip.width);
  EXPECT_EQ(changed.height, clip.height);
  for (int y = 0; y < Buffer::kHeight; ++y) {
    for (int x = 0; x < Buffer::kWidth; ++x) {
      const bool inside = x >= clip.x && x < clip.x + clip.width && y >= clip.y && y < clip.y + clip.height;
      EXPECT_EQ(buffer.at(x, y), inside ? over(kSource, mixedPixels(x, y)) : mixedPixels(x, y))
          << "pixel (" << x << ", " << y << ")";
    }
  }
}

TEST(ShapeCoverageBlend, reads_an_opaque_buffer_as_opaque_and_keeps_it_so) {
  // A window's XRGB buffer: whatever its top byte holds, the pixel is opaque.
  const auto xrgb = [](int x, int y) {
    return (mixedPixels(x, y) & 0x00FFFFFF) | (x % 2 == 0 ? 0 : 0x5A000000);
  };
  Buffer buffer(xrgb);
  blendCircleInRoundRect(buffer.pixels(true), {0, 0, Buffer::kWidth, Buffer::kHeight}, kEverywhere,
                         Buffer::rows(kWholeBuffer), kSource);
  for (int y = 0; y < Buffer::kHeight; ++y) {
    for (int x = 0; x < Buffer::kWidth; ++x) {
      const std::uint32_t expected = over(kSource, xrgb(x, y) | 0xFF000000);
      EXPECT_EQ(buffer.at(x, y), expected) << "pixel (" << x << ", " << y << ")";
      EXPECT_EQ(buffer.at(x, y) >> 24, 0xFFu);
    }
  }
}

TEST(ShapeCoverageBlend, blends_an_edge_pixel_by_its_coverage) {
  // A vertical edge through the middle of column 4: that column is half covered, the rest whole or not at
  // all.
  Buffer buffer([](int, int) -> std::uint32_t { return 0xFFFFFFFF; });
  const DeviceRoundRect halfColumn{-4, -4, 4.5, 14, 0};
  blendCircleInRoundRect(buffer.pixels(), {0, 0, Buffer::kWidth, Buffer::kHeight}, kEverywhere,
                         Buffer::rows(halfColumn), 0xFF000000);
  for (int y = 0; y < Buffer::kHeight; ++y) {
    EXPECT_EQ(buffer.at(3, y), 0xFF000000u);
    // Black at half coverage (128 of 255) over white: 255 − 128 = 127 of white is left.
    EXPECT_EQ(buffer.at(4, y), 0xFF7F7F7Fu);
    EXPECT_EQ(buffer.at(5, y), 0xFFFFFFFFu);
  }
}

}  // namespace
}  // namespace brisk
