/*
 * Draws box shadows on offscreen surfaces and reads single pixels back, comparing them with the
 * Gaussian formula, with fixed bounds or with a second painting that differs in one respect. The
 * shared box spans 60 to 140 on a surface 200 wide, which leaves room for the blur to fade out on
 * every side. A shadow is written as colour, offset, blur and spread, in that order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "paint/canvas.h"
#include "tests/paint/painting.h"

namespace brisk {
namespace {

using testing::Painting;

constexpr Rect kBox{60, 60, 80, 80};
constexpr double kBlur = 16;  // a standard deviation of 8 px
constexpr Color kBlack{0xFF000000};

/// Alpha (0–255) at a logical point, read from the device pixel under it.
double alphaAt(const Painting& painting, double ratio, Point p) {
  return painting.surface.pixel(static_cast<int>(p.x * ratio), static_cast<int>(p.y * ratio)).alpha();
}

/// The logical distance from the box's right edge to the centre of the `index`-th device pixel beyond it.
double pixelCentreDistance(int index, double ratio) {
  // The first pixel's centre is 0.5 beyond the edge at ratio 1 and 0.25 at ratio 2. The formula
  // must be evaluated there, as that is where the pixel samples the falloff.
  return (index + 0.5) / ratio;
}

class PaintShadowProfile : public ::testing::TestWithParam<double> {};

// Far from corners, a blurred straight edge falls off as the Gaussian's cumulative distribution.
TEST_P(PaintShadowProfile, falls_off_like_a_gaussian_of_half_the_blur_radius) {
  const double ratio = GetParam();
  Painting painting(200, 200, ratio);
  painting.canvas.drawShadow(kBox, 0, {kBlack, {}, kBlur, 0});
  const double sigma = kBlur / 2;
  for (const int logicalOffset : {0, 2, 4, 8, 12, 16, 24}) {
    const double distance = pixelCentreDistance(static_cast<int>(logicalOffset * ratio), ratio);
    // The share of a Gaussian lying beyond `distance`: half at the edge itself, and about 0.144 at
    // 8.5 px with a sigma of 8, so an alpha near 37.
    const double expected = 255 * 0.5 * std::erfc(distance / (sigma * std::sqrt(2.0)));
    EXPECT_NEAR(alphaAt(painting, ratio, {kBox.right() + distance, kBox.center().y}), expected, 6)
        << distance << " px right of the box";
  }
  // The centre is 40 px, or five sigmas, from every edge, so the blur takes nothing from it. Four
  // sigmas outside, the formula gives less than 0.01 of a level, hence exactly 0.
  EXPECT_NEAR(alphaAt(painting, ratio, kBox.center()), 255, 1) << "under the box";
  EXPECT_EQ(alphaAt(painting, ratio, {kBox.right() + 4 * sigma, kBox.center().y}), 0);
}

INSTANTIATE_TEST_SUITE_P(AtEachPixelRatio, PaintShadowProfile, ::testing::Values(1.0, 2.0));

// A caller that paints the box opaquely next lets the shadow skip the pixels it will cover; every other
// pixel is exactly as without the skip, inside a clip or not, at whole and fractional pixel ratios.
TEST(PaintShadow, skips_only_what_is_painted_over_next) {
  constexpr Color kPage{0xFFE8EEF4};
  const BoxShadow shadow{Color(0x4D000000), {0, 3}, kBlur, 1};
  const Rect hidden = kBox.inflated(-5);
  for (const double ratio : {1.0, 1.5, 2.0}) {
    // The second clip starts at y 100, halfway down the box, so it cuts through both the shadow
    // and the hidden part.
    for (const Rect clip : {Rect{0, 0, 200, 200}, Rect{50, 100, 120, 80}}) {
      Painting skipping(200, 200, ratio);
      Painting whole(200, 200, ratio);
      for (Painting* painting : {&skipping, &whole}) {
        painting->canvas.fillRect({0, 0, 200, 200}, kPage);
        painting->canvas.clipRect(clip);
      }
      skipping.canvas.drawShadow(kBox, 12, shadow, hidden);
      whole.canvas.drawShadow(kBox, 12, shadow);
      int skipped = 0;
      for (int y = 0; y < skipping.surface.height(); ++y) {
        for (int x = 0; x < skipping.surface.width(); ++x) {
          const Color left = skipping.surface.pixel(x, y);
          // Only pixels wholly inside `hidden` may differ. At ratio 1.5 its left edge falls at
          // 97.5, so pixel 97 is partly outside and must match.
          const bool insideHidden = x >= hidden.x * ratio && x + 1 <= hidden.right() * ratio &&
                                    y >= hidden.y * ratio && y + 1 <= hidden.bottom() * ratio;
          // A pixel counts as skipped if it still shows the page where the full shadow changed it.
          // Any other pixel must match exactly, so drawing part of the hidden area is allowed.
          if (insideHidden && left == kPage && whole.surface.pixel(x, y) != kPage) {
            ++skipped;
            continue;
          }
          ASSERT_EQ(left.argb, whole.surface.pixel(x, y).argb)
              << "device pixel (" << x << ", " << y << ") at ratio " << ratio << ", clip x " << clip.x;
        }
      }
      // At ratio 1.5 the shadow lies off whole device pixels and is drawn by Cairo, which skips nothing.
      if (ratio != 1.5) {
        // Without this, a drawShadow that ignored `hidden` would pass.
        EXPECT_GT(skipped, 0) << "ratio " << ratio << ", clip x " << clip.x;
      }
    }
  }
}

TEST(PaintShadow, is_symmetric_without_an_offset) {
  Painting painting(200, 200);
  painting.canvas.drawShadow(kBox, 12, {kBlack, {}, kBlur, 0});
  // Within one level: Cairo's antialiasing of the rounded corners is not quite mirror-exact.
  for (int d = 0; d < 30; ++d) {
    // Columns 140 and 59 are the first outside the box, their centres both half a pixel from its
    // edge. Position 75 along each side is 15 px from a corner, so all four samples mirror one
    // another.
    const double right = painting.surface.pixel(140 + d, 75).alpha();
    EXPECT_NEAR(painting.surface.pixel(59 - d, 75).alpha(), right, 1) << "left against right at " << d;
    EXPECT_NEAR(painting.surface.pixel(75, 59 - d).alpha(), right, 1) << "top against right at " << d;
    EXPECT_NEAR(painting.surface.pixel(75, 140 + d).alpha(), right, 1) << "bottom against right at " << d;
  }
}

TEST(PaintShadow, moves_with_its_offset_and_grows_with_its_spread) {
  Painting plain(200, 200);
  plain.canvas.drawShadow(kBox, 0, {kBlack, {}, kBlur, 0});
  Painting moved(200, 200);
  moved.canvas.drawShadow(kBox, 0, {kBlack, {3, 10}, kBlur, 0});
  Painting spread(200, 200);
  spread.canvas.drawShadow(kBox, 0, {kBlack, {}, kBlur, 6});
  for (int d = 0; d < 30; ++d) {
    // Whole-pixel shifts leave the falloff unchanged, so these comparisons need no tolerance. A
    // spread of 6 moves the right edge from 140 to 146, and row 100 is too far from the corners to
    // feel the larger size.
    EXPECT_EQ(moved.surface.pixel(100 + 3, 140 + 10 + d).alpha(), plain.surface.pixel(100, 140 + d).alpha())
        << d;
    EXPECT_EQ(spread.surface.pixel(140 + 6 + d, 100).alpha(), plain.surface.pixel(140 + d, 100).alpha()) << d;
  }
}

TEST(PaintShadow, rounds_its_corners_with_the_box) {
  Painting square(200, 200);
  square.canvas.drawShadow(kBox, 0, {kBlack, {}, 4, 0});
  Painting round(200, 200);
  round.canvas.drawShadow(kBox, 24, {kBlack, {}, 4, 0});
  // Pixel 62 is 2.5 px inside both edges of the square. With a radius of 24, the same point lies
  // about 6 px outside the corner's arc, over three sigmas at this blur. Column 100 is clear of
  // the arcs, so there the two agree.
  EXPECT_GT(square.surface.pixel(62, 62).alpha(), 150);
  EXPECT_LT(round.surface.pixel(62, 62).alpha(), 10);
  EXPECT_EQ(round.surface.pixel(100, 62).alpha(), square.surface.pixel(100, 62).alpha());
}

TEST(PaintShadow, takes_its_strength_from_the_colour) {
  Painting painting(200, 200);
  painting.canvas.drawShadow(kBox, 0, {Color(0x4D102030), {}, kBlur, 0});
  const Color under = painting.surface.pixel(100, 100);
  EXPECT_NEAR(under.alpha(), 0x4D, 1);
  // Cairo stores colours multiplied by alpha. At alpha 77, one stored level is 255 / 77, about 3.3
  // levels of the plain colour, hence the wider tolerance.
  EXPECT_NEAR(under.red(), 0x10, 4);
  EXPECT_NEAR(under.blue(), 0x30, 4);
  EXPECT_NEAR(painting.surface.pixel(140, 100).alpha(), 0x4D / 2.0, 3);
}

TEST(PaintShadow, looks_the_same_after_the_mask_cache_has_turned_over) {
  Painting first(200, 200);
  first.canvas.drawShadow(kBox, 8, {kBlack, {}, kBlur, 0});
  // Each pass has its own blur and width, so none can reuse a mask of another pass or of the first
  // shadow.
  for (int blur = 1; blur <= 20; ++blur) {
    Painting other(200, 200);
    other.canvas.drawShadow({0, 0, 50.0 + blur, 40}, 4, {kBlack, {}, static_cast<double>(blur), 0});
  }
  Painting again(200, 200);
  // The shadow is redrawn elsewhere, so a mask must not depend on its position. The move is by
  // whole pixels, which keeps the comparison below exact.
  again.canvas.translate({-20, 10});
  again.canvas.drawShadow(kBox, 8, {kBlack, {}, kBlur, 0});
  for (int y = 40; y < 160; y += 3) {
    for (int x = 40; x < 160; x += 3) {
      ASSERT_EQ(again.surface.pixel(x - 20, y + 10).alpha(), first.surface.pixel(x, y).alpha())
          << x << "," << y;
    }
  }
}

TEST(PaintShadow, without_blur_is_the_sharp_grown_shape) {
  Painting painting(200, 200);
  // The spread grows the box to 59–141 and the offset moves it to 61–143, so 61 and 142 are the
  // first and last solid pixels, and 60 and 143 stay clear.
  painting.canvas.drawShadow(kBox, 0, {kBlack, {2, 2}, 0, 1});
  EXPECT_EQ(painting.surface.pixel(61, 61).alpha(), 255);
  EXPECT_EQ(painting.surface.pixel(142, 142).alpha(), 255);
  EXPECT_EQ(painting.surface.pixel(143, 100).alpha(), 0);
  EXPECT_EQ(painting.surface.pixel(60, 60).alpha(), 0);
}

}  // namespace
}  // namespace brisk
