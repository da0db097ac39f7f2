#include <gtest/gtest.h>

#include <vector>

#include "core/geometry.h"

namespace brisk {
namespace {

struct Case {
  Rect logical;
  double ratio;
  PixelRect pixels;
};

// The one rounding rule from logical damage to device pixels, at the ratios screens use and at odd positions.
const std::vector<Case> kCases{
    Case{{10, 10, 20, 20}, 1.0, {10, 10, 20, 20}},
    Case{{10.5, 10, 20, 20.25}, 1.0, {10, 10, 21, 21}},
    Case{{10, 10, 20, 20}, 2.0, {20, 20, 40, 40}},
    Case{{10.25, 0, 0.5, 1}, 2.0, {20, 0, 2, 2}},
    // 12.5 … 37.5: the half pixels at both ends count.
    Case{{10, 10, 20, 20}, 1.25, {12, 12, 26, 26}},
    Case{{0.8, 0.8, 1.6, 1.6}, 1.25, {1, 1, 2, 2}},
    // Left of and above the origin, rounding goes outwards too, not towards zero.
    Case{{-0.3, -0.3, 1, 1}, 1.25, {-1, -1, 2, 2}},
    Case{{10.2, 0, 0.4, 1}, 1.5, {15, 0, 1, 2}},
    Case{{2, 2, 2, 2}, 1.5, {3, 3, 3, 3}},
    // Areas already snapped to device pixels: 29 / 1.1 × 1.1 comes back a hair under 29 and
    // 71 / 1.1 × 1.1 a hair over 71, yet no extra pixel may join.
    Case{Rect::fromPoints({29 / 1.1, 0}, {71 / 1.1, 1}), 1.1, {29, 0, 42, 2}},
    Case{Rect::fromPoints({0.1 * 3, 0}, {0.7 * 3, 1}), 1.0, {0, 0, 3, 1}},
    Case{{10, 10, 0, 5}, 1.25, {12, 12, 0, 0}},
};

::testing::Message describe(const Case& c) {
  return ::testing::Message() << c.logical.x << "," << c.logical.y << " " << c.logical.width << "×"
                              << c.logical.height << " at " << c.ratio;
}

TEST(DevicePixels, an_area_covers_every_device_pixel_it_touches_and_no_more) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(describe(c));
    EXPECT_EQ(devicePixelsOf(c.logical, c.ratio), c.pixels);
  }
}

// What a frame repaints (the snapped area) and what its host presents (the area's pixels) are one set.
TEST(DevicePixels, an_area_snapped_to_device_pixels_keeps_exactly_its_pixels) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(describe(c));
    const PixelRect kept = devicePixelsOf(snappedToDevicePixels(c.logical, c.ratio), c.ratio);
    EXPECT_EQ(kept, c.pixels) << "kept " << kept.x << "," << kept.y << " " << kept.width << "×"
                              << kept.height;
  }
}

}  // namespace
}  // namespace brisk
