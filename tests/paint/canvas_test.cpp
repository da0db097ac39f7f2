#include "paint/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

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

// A pressed button's state layer, 10 % of its colour, as a ripple paints it over the page.
constexpr Color kRipple{0x1A1D1B20};
constexpr Color kPage{0xFFE8EEF4};

// A painting's pixels, read once, row by row.
struct Pixels {
  explicit Pixels(const Surface& surface) : width(surface.width()), height(surface.height()) {
    colors.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) colors.push_back(surface.pixel(x, y));
    }
  }
  Color at(int x, int y) const { return colors[static_cast<std::size_t>(y) * width + x]; }

  int width;
  int height;
  std::vector<Color> colors;
};

// The largest difference of one channel between two paintings of the same size, and where it is.
struct Difference {
  int largest = 0;
  int x = 0;
  int y = 0;
  friend std::ostream& operator<<(std::ostream& out, const Difference& d) {
    return out << d.largest << " at device pixel (" << d.x << ", " << d.y << ")";
  }
};

Difference largestDifference(const Pixels& expected, const Pixels& actual, bool alphaOnly = false) {
  Difference difference;
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      const Color e = expected.at(x, y);
      const Color a = actual.at(x, y);
      int largest = std::abs(e.alpha() - a.alpha());
      if (!alphaOnly) {
        largest = std::max({largest, std::abs(e.red() - a.red()), std::abs(e.green() - a.green()),
                            std::abs(e.blue() - a.blue())});
      }
      if (largest > difference.largest) difference = {largest, x, y};
    }
  }
  return difference;
}

constexpr Color kClear{0x00000000};
constexpr Color kHalfGreen{0x8020A040};

// Painting that goes through Cairo starts it only when first needed, perhaps under clips and moves made long
// before, which it must then be given as they were: one canvas starts it at once, the other inside them.
TEST(PaintCanvas, paints_through_cairo_under_every_clip_and_move_made_before_it_started) {
  for (const double ratio : {1.0, 1.5, 2.0}) {
    const auto paint = [ratio](bool startAtOnce) {
      Painting painting(80, 60, ratio);
      Canvas& canvas = painting.canvas;
      if (startAtOnce) canvas.fillCircle({0, 0}, 1, kClear);
      canvas.translate({3, 2});
      canvas.save();
      canvas.clipRect({4, 4, 50, 40});
      canvas.translate({5, 1});
      canvas.save();
      canvas.clipRoundRect({10, 6, 30, 24}, 6);
      canvas.fillCircle({25, 18}, 20, kRed);
      canvas.restore();
      canvas.beginOpacity(0.5);
      canvas.fillRect({0, 0, 80, 60}, kHalfGreen);
      canvas.endOpacity();
      canvas.restore();
      canvas.strokeRoundRect({1, 1, 70, 50}, 8, 2, kBlue);
      return Pixels(painting.surface);
    };
    const Difference difference = largestDifference(paint(true), paint(false));
    EXPECT_EQ(difference.largest, 0) << difference << " at pixel ratio " << ratio;
  }
}

constexpr Color kHalfBlue{0x802050A0};

// A clear replaces what is there, alpha and all. Under a clip that ends inside a pixel it goes through Cairo,
// whose pixels the direct fill must give wherever the clip leaves both alone.
TEST(PaintCanvas, clears_to_the_colour_itself_as_cairo_does) {
  for (const double ratio : {1.0, 2.0}) {
    const auto clear = [ratio](bool throughCairo) {
      Painting painting(40, 30, ratio);
      painting.canvas.fillRect({0, 0, 40, 30}, kRed);
      if (throughCairo) painting.canvas.clipRect({0.25, 0, 40, 30});
      painting.canvas.clearRect({5, 5, 10, 10}, kHalfBlue);
      return Pixels(painting.surface);
    };
    const Pixels direct = clear(false);
    const Difference difference = largestDifference(clear(true), direct);
    EXPECT_EQ(difference.largest, 0) << difference << " at pixel ratio " << ratio;
    EXPECT_EQ(direct.at(static_cast<int>(8 * ratio), static_cast<int>(8 * ratio)).alpha(), 0x80)
        << "replaced, not painted over, at pixel ratio " << ratio;
    EXPECT_EQ(direct.at(static_cast<int>(15 * ratio), static_cast<int>(8 * ratio)), kRed)
        << "nothing beside it, at pixel ratio " << ratio;
  }
}

// Pixels that differ although the expected painting is wholly covered or wholly clear there and around them,
// where no edge is near enough for ways of antialiasing to disagree.
int differingAwayFromEdges(const Pixels& expected, const Pixels& actual) {
  int differing = 0;
  for (int y = 1; y + 1 < expected.height; ++y) {
    for (int x = 1; x + 1 < expected.width; ++x) {
      const int alpha = expected.at(x, y).alpha();
      bool flat = alpha == 0 || alpha == 255;
      for (int dy = -1; dy <= 1 && flat; ++dy) {
        for (int dx = -1; dx <= 1 && flat; ++dx) flat = expected.at(x + dx, y + dy).alpha() == alpha;
      }
      if (flat && expected.at(x, y) != actual.at(x, y)) ++differing;
    }
  }
  return differing;
}

// A circle clipped to a rounded rectangle the slow way, through Cairo's clip.
void paintClippedCircle(Canvas& canvas, Point center, double radius, const Rect& box, double cornerRadius,
                        Color color) {
  canvas.save();
  canvas.clipRoundRect(box, cornerRadius);
  canvas.fillCircle(center, radius, color);
  canvas.restore();
}

// How far an edge pixel may stray from Cairo's. The fill covers each pixel by its area inside the true
// curves, within 0.03 (shape_coverage_test); Cairo's own coverage strays from that area by up to 0.137
// here (measured against 128 × 128 samples a pixel), its circle being a polygon inside the curve and its
// clip multiplying coverages where both edges cross a pixel. With an opaque colour that is 35 of 255 in
// alpha; with the ripple's 10 % over the page, 4 in a channel.
constexpr int kCoverageTolerance = 36;
constexpr int kRippleTolerance = 4;

class PaintCircleInRoundRect : public ::testing::TestWithParam<RippleShapeCase> {};

// A ripple as it spreads: from a dot inside the container, across its edge, to covering it whole. Every
// step must give the pixels of the circle clipped to the container, whichever way it is painted.
TEST_P(PaintCircleInRoundRect, gives_the_pixels_of_the_circle_clipped_to_the_rectangle) {
  const RippleShapeCase& c = GetParam();
  constexpr Color kOpaque{0xFF2050A0};
  const Point center{c.box.x + c.pressAt.x, c.box.y + c.pressAt.y};
  Difference worstRipple;
  Difference worstCoverage;
  for (const double ratio : {1.0, 1.5, 2.0}) {
    for (double radius = 0; radius <= 60; radius += 0.25) {
      Painting clipped(100, 80, ratio);
      clipped.canvas.fillRect({0, 0, 100, 80}, kPage);
      paintClippedCircle(clipped.canvas, center, radius, c.box, c.cornerRadius, kRipple);
      Painting filled(100, 80, ratio);
      filled.canvas.fillRect({0, 0, 100, 80}, kPage);
      filled.canvas.fillCircleInRoundRect(center, radius, c.box, c.cornerRadius, kRipple);
      const Difference ripple = largestDifference(Pixels(clipped.surface), Pixels(filled.surface));
      EXPECT_LE(ripple.largest, kRippleTolerance)
          << ripple << ", radius " << radius << " at pixel ratio " << ratio;
      if (ripple.largest > worstRipple.largest) worstRipple = ripple;

      Painting clippedCover(100, 80, ratio);
      paintClippedCircle(clippedCover.canvas, center, radius, c.box, c.cornerRadius, kOpaque);
      Painting filledCover(100, 80, ratio);
      filledCover.canvas.fillCircleInRoundRect(center, radius, c.box, c.cornerRadius, kOpaque);
      const Pixels expectedCover(clippedCover.surface);
      const Pixels actualCover(filledCover.surface);
      const Difference coverage = largestDifference(expectedCover, actualCover, true);
      EXPECT_LE(coverage.largest, kCoverageTolerance)
          << coverage << ", radius " << radius << " at pixel ratio " << ratio;
      if (coverage.largest > worstCoverage.largest) worstCoverage = coverage;
      EXPECT_EQ(differingAwayFromEdges(expectedCover, actualCover), 0)
          << "radius " << radius << " at pixel ratio " << ratio;
    }
  }
  std::cout << "largest difference from Cairo: ripple " << worstRipple << ", coverage " << worstCoverage
            << "\n";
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

// The floating action button of the cases above, pressed off its middle, its ripple crossing its edge.
constexpr Rect kButton{20.25, 10.5, 56, 56};
constexpr double kButtonCorner = 16;
constexpr Point kPress{36, 40};
constexpr double kCrossingRadius = 27;

// The page, then the ripple through `paint` on a canvas in the state `prepare` sets; its pixels.
template <typename Prepare, typename Paint>
Pixels paintRipple(double ratio, Prepare prepare, Paint paint) {
  Painting painting(100, 80, ratio);
  painting.canvas.fillRect({0, 0, 100, 80}, kPage);
  prepare(painting.canvas);
  paint(painting.canvas);
  return Pixels(painting.surface);
}

void fillRipple(Canvas& canvas) {
  canvas.fillCircleInRoundRect(kPress, kCrossingRadius, kButton, kButtonCorner, kRipple);
}
void clipRipple(Canvas& canvas) {
  paintClippedCircle(canvas, kPress, kCrossingRadius, kButton, kButtonCorner, kRipple);
}

TEST(PaintCircleInRoundRectState, changes_only_pixels_inside_a_clip_smaller_than_the_shape) {
  // At 1.5 the clip does not fall on whole device pixels, and Cairo paints it, exactly as before.
  for (const double ratio : {1.0, 1.5, 2.0}) {
    const Rect clip{30, 26, 21, 15};
    const auto clipTo = [&clip](Canvas& canvas) { canvas.clipRect(clip); };
    const Pixels clipped = paintRipple(ratio, clipTo, clipRipple);
    const Pixels filled = paintRipple(ratio, clipTo, fillRipple);
    const Difference difference = largestDifference(clipped, filled);
    EXPECT_LE(difference.largest, ratio == 1.5 ? 0 : kRippleTolerance) << difference << " at ratio " << ratio;
    int changedOutside = 0;
    int changedInside = 0;
    for (int y = 0; y < filled.height; ++y) {
      for (int x = 0; x < filled.width; ++x) {
        const bool inside = x >= clip.x * ratio && x + 1 <= clip.right() * ratio && y >= clip.y * ratio &&
                            y + 1 <= clip.bottom() * ratio;
        (inside ? changedInside : changedOutside) += filled.at(x, y) != kPage ? 1 : 0;
      }
    }
    if (ratio != 1.5) {
      EXPECT_EQ(changedOutside, 0) << "at ratio " << ratio;
    }
    EXPECT_GT(changedInside, 0) << "at ratio " << ratio;
  }
}

TEST(PaintCircleInRoundRectState, follows_a_translated_canvas) {
  const auto move = [](Canvas& canvas) { canvas.translate({7.5, -3.25}); };
  for (const double ratio : {1.0, 1.5, 2.0}) {
    const Difference difference =
        largestDifference(paintRipple(ratio, move, clipRipple), paintRipple(ratio, move, fillRipple));
    EXPECT_LE(difference.largest, kRippleTolerance) << difference << " at ratio " << ratio;
  }
}

TEST(PaintCircleInRoundRectState, inside_an_opacity_group_paints_as_cairo_does) {
  const auto none = [](Canvas&) {};
  const auto inGroup = [](void (*paint)(Canvas&)) {
    return [paint](Canvas& canvas) {
      canvas.beginOpacity(0.5);
      paint(canvas);
      canvas.endOpacity();
    };
  };
  const Pixels clipped = paintRipple(2, none, inGroup(clipRipple));
  const Pixels filled = paintRipple(2, none, inGroup(fillRipple));
  EXPECT_EQ(largestDifference(clipped, filled).largest, 0);
}

}  // namespace
}  // namespace brisk
