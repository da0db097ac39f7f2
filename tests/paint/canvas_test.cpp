#include "paint/canvas.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/paint/painting.h"

namespace brisk {
namespace {

using testing::Painting;

constexpr Color kBlue{0xFF2050A0};
constexpr Color kRed{0xFFE02010};

struct RoundRectCase {
  double devicePixelRatio;
  double radius;
  Point inside;  // logical pixels, all expected fully covered or fully clear
  Point corner;
  Point outside;
  friend std::ostream& operator<<(std::ostream& out, const RoundRectCase& c) {
    return out << "radius " << c.radius << " at pixel ratio " << c.devicePixelRatio;
  }
};

class PaintFillRoundRect : public ::testing::TestWithParam<RoundRectCase> {};

TEST_P(PaintFillRoundRect, covers_the_box_but_not_its_cut_corners) {
  const RoundRectCase& c = GetParam();
  Painting painting(60, 50, c.devicePixelRatio);
  painting.canvas.fillRoundRect({10, 10, 40, 30}, c.radius, kBlue);
  const auto at = [&](Point p) {
    return painting.surface.pixel(static_cast<int>(p.x * c.devicePixelRatio),
                                  static_cast<int>(p.y * c.devicePixelRatio));
  };
  EXPECT_EQ(at({30, 25}), kBlue) << "centre";
  EXPECT_EQ(at(c.inside), kBlue) << "along an edge";
  EXPECT_EQ(at(c.corner).alpha(), 0) << "corner cut away by the radius";
  EXPECT_EQ(at(c.outside).alpha(), 0) << "outside the box";
}

INSTANTIATE_TEST_SUITE_P(
    AtEachPixelRatio, PaintFillRoundRect,
    ::testing::Values(RoundRectCase{1, 10, {30, 10.2}, {10.2, 10.2}, {9.5, 25}},
                      RoundRectCase{2, 10, {30, 10.1}, {10.1, 10.1}, {9.9, 25}},
                      // A radius beyond half the height makes a pill, not a bulge outside the box.
                      RoundRectCase{1, 100, {11, 25}, {11, 11}, {30, 9.5}},
                      RoundRectCase{1, 0, {10.2, 10.2}, {9.5, 9.5}, {50.5, 25}}));

TEST(PaintCanvas, paints_only_inside_the_clip_until_restored) {
  Painting painting(20, 20);
  painting.canvas.save();
  painting.canvas.clipRect({0, 0, 10, 10});
  painting.canvas.fillRect({0, 0, 20, 20}, kRed);
  painting.canvas.restore();
  EXPECT_EQ(painting.surface.pixel(5, 5), kRed);
  EXPECT_EQ(painting.surface.pixel(15, 5).alpha(), 0);
  EXPECT_EQ(painting.surface.pixel(5, 15).alpha(), 0);

  painting.canvas.fillRect({15, 15, 5, 5}, kBlue);
  EXPECT_EQ(painting.surface.pixel(17, 17), kBlue) << "restore() lifts the clip";
}

TEST(PaintCanvas, reports_the_clip_in_logical_pixels_of_the_current_origin) {
  Painting painting(40, 30, 2);
  EXPECT_EQ(painting.canvas.clipBounds(), (Rect{0, 0, 40, 30}));
  painting.canvas.clipRect({5, 6, 10, 8});
  EXPECT_EQ(painting.canvas.clipBounds(), (Rect{5, 6, 10, 8}));
  painting.canvas.translate({5, 6});
  EXPECT_EQ(painting.canvas.clipBounds(), (Rect{0, 0, 10, 8}));
}

TEST(PaintCanvas, composites_an_opacity_group_as_one_layer) {
  Painting painting(30, 10);
  painting.canvas.beginOpacity(0.5);
  painting.canvas.fillRect({0, 0, 20, 10}, kRed);
  painting.canvas.fillRect({10, 0, 20, 10}, kBlue);
  painting.canvas.endOpacity();
  const Color overlap = painting.surface.pixel(15, 5);
  // Fading each shape on its own would let the red show through the blue.
  EXPECT_NEAR(overlap.alpha(), 128, 1);
  EXPECT_NEAR(overlap.red(), kBlue.red(), 1);
  EXPECT_NEAR(overlap.green(), kBlue.green(), 1);
  EXPECT_NEAR(overlap.blue(), kBlue.blue(), 1);
  EXPECT_NEAR(painting.surface.pixel(5, 5).alpha(), 128, 1);
}

TEST(PaintCanvas, multiplies_nested_opacity_groups) {
  Painting painting(10, 10);
  painting.canvas.beginOpacity(0.5);
  painting.canvas.beginOpacity(0.5);
  painting.canvas.fillRect({0, 0, 10, 10}, kRed);
  painting.canvas.endOpacity();
  painting.canvas.endOpacity();
  EXPECT_NEAR(painting.surface.pixel(5, 5).alpha(), 64, 1);
}

TEST(PaintCanvas, strokes_a_round_rect_inside_its_box) {
  Painting painting(40, 40);
  painting.canvas.strokeRoundRect({10, 10, 20, 20}, 4, 2, kRed);
  EXPECT_EQ(painting.surface.pixel(10, 20), kRed);
  EXPECT_EQ(painting.surface.pixel(11, 20), kRed);
  EXPECT_EQ(painting.surface.pixel(9, 20).alpha(), 0) << "nothing spills outside the box";
  EXPECT_EQ(painting.surface.pixel(12, 20).alpha(), 0) << "the inside stays empty";
}

TEST(PaintCanvas, fills_a_circle_up_to_its_radius_and_no_further) {
  Painting painting(40, 40, 2);
  painting.canvas.fillCircle({20, 20}, 15, kBlue);
  const auto at = [&](Point p) {
    return painting.surface.pixel(static_cast<int>(p.x * 2), static_cast<int>(p.y * 2));
  };
  EXPECT_EQ(at({20, 20}), kBlue) << "centre";
  EXPECT_EQ(at({20, 5.5}), kBlue) << "just inside the top";
  EXPECT_EQ(at({34.2, 20}), kBlue) << "just inside the right";
  EXPECT_EQ(at({20, 35.6}).alpha(), 0) << "just outside the bottom";
  EXPECT_EQ(at({8, 8}).alpha(), 0) << "the box's corner, outside the circle";
}

struct RippleShapeCase {
  const char* name;
  Rect box;
  double cornerRadius;
  Point pressAt;  // relative to the box
  friend std::ostream& operator<<(std::ostream& out, const RippleShapeCase& c) { return out << c.name; }
};

class PaintCircleInRoundRect : public ::testing::TestWithParam<RippleShapeCase> {};

// A ripple as it spreads: from a dot inside the container, across its edge, to covering it whole. Every
// step must give exactly the pixels of the circle clipped to the container, whichever way it is painted.
TEST_P(PaintCircleInRoundRect, gives_exactly_the_pixels_of_the_circle_clipped_to_the_rectangle) {
  const RippleShapeCase& c = GetParam();
  constexpr Color kPage{0xFFE8EEF4};
  constexpr Color kRipple{0x3D1D1B20};
  const Point center{c.box.x + c.pressAt.x, c.box.y + c.pressAt.y};
  for (const double ratio : {1.0, 1.5, 2.0}) {
    for (double radius = 0; radius <= 60; radius += 0.25) {
      Painting clipped(100, 80, ratio);
      clipped.canvas.fillRect({0, 0, 100, 80}, kPage);
      clipped.canvas.save();
      clipped.canvas.clipRoundRect(c.box, c.cornerRadius);
      clipped.canvas.fillCircle(center, radius, kRipple);
      clipped.canvas.restore();
      Painting shortcut(100, 80, ratio);
      shortcut.canvas.fillRect({0, 0, 100, 80}, kPage);
      shortcut.canvas.fillCircleInRoundRect(center, radius, c.box, c.cornerRadius, kRipple);

      int differing = 0;
      for (int y = 0; y < clipped.surface.height(); ++y) {
        for (int x = 0; x < clipped.surface.width(); ++x)
          differing += clipped.surface.pixel(x, y) != shortcut.surface.pixel(x, y) ? 1 : 0;
      }
      EXPECT_EQ(differing, 0) << "radius " << radius << " at pixel ratio " << ratio;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PaintCircleInRoundRect,
    ::testing::Values(
        // The floating action button, pressed in its middle, off whole pixels.
        RippleShapeCase{"square_pressed_in_the_middle", {20.25, 10.5, 56, 56}, 16, {28, 28}},
        RippleShapeCase{"square_pressed_near_a_corner", {20.25, 10.5, 56, 56}, 16, {6, 50}},
        // A pill, whose ends are half circles.
        RippleShapeCase{"pill_pressed_off_centre", {8, 20.75, 84, 40}, 20, {60, 14}},
        RippleShapeCase{"sharp_rectangle", {10, 10, 70, 50}, 0, {20, 30}}),
    [](const ::testing::TestParamInfo<RippleShapeCase>& testCase) {
      return std::string(testCase.param.name);
    });

}  // namespace
}  // namespace brisk
