/*
 * Tests the conversions between 8-bit sRGB, linear RGB, XYZ, L*a*b* and lightness. Most tests go
 * there and back and expect the starting value; a few compare with fixed figures, so that two
 * errors that cancel out do not pass.
 */
#include <gtest/gtest.h>

#include "color/lab.h"
#include "color/linear_rgb.h"
#include "color/xyz.h"

namespace brisk::color {
namespace {

TEST(ColorSpace, every_8bit_channel_survives_linearising_and_back) {
  for (int channel = 0; channel <= 255; ++channel) EXPECT_EQ(delinearized(linearized(channel)), channel);
}

// Linear channels run from 0 to 100 rather than 0 to 1, so 100 is already full intensity and 140
// must not overflow the byte.
TEST(ColorSpace, delinearising_clamps_values_outside_the_gamut) {
  EXPECT_EQ(delinearized(-5.0), 0);
  EXPECT_EQ(delinearized(100.0), 255);
  EXPECT_EQ(delinearized(140.0), 255);
}

TEST(ColorSpace, lstar_and_luminance_are_inverse_on_both_sides_of_the_linear_segment) {
  // CIE lightness is linear in luminance up to L* 8 and follows a cube root above, so the sweep
  // covers both formulas and the join.
  for (double lstar = 0.0; lstar <= 100.0; lstar += 0.25) {
    EXPECT_NEAR(lstarFromY(yFromLstar(lstar)), lstar, 1e-9) << lstar;
  }
  EXPECT_DOUBLE_EQ(yFromLstar(100.0), 100.0);
  // Worked by hand: ((50 + 16) / 116)³ · 100 ≈ 18.4187.
  EXPECT_NEAR(yFromLstar(50.0), 18.418651851244416, 1e-12);
}

TEST(ColorSpace, srgb_to_xyz_and_back_is_the_identity) {
  const Matrix3 product = multiplyMatrices(kXyzToSrgb, kSrgbToXyz);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column)
      EXPECT_NEAR(product[row][column], row == column ? 1.0 : 0.0, 1e-12);
  }
}

// Published CIE L*a*b* (D65) of the sRGB primaries; the small differences come from the sRGB→XYZ figures.
TEST(ColorSpace, lab_of_primaries_is_within_0_05_of_the_published_figures) {
  struct Case {
    Argb argb;
    Lab lab;
  };
  const Case cases[] = {
      {0xffff0000, {53.2408, 80.0925, 67.2032}},
      {0xff00ff00, {87.7347, -86.1827, 83.1793}},
      {0xff0000ff, {32.2970, 79.1875, -107.8602}},
      {0xffffffff, {100.0, 0.0, 0.0}},
      {0xff000000, {0.0, 0.0, 0.0}},
  };
  for (const Case& c : cases) {
    const Lab lab = labFromArgb(c.argb);
    EXPECT_NEAR(lab.l, c.lab.l, 0.05) << std::hex << c.argb;
    EXPECT_NEAR(lab.a, c.lab.a, 0.05) << std::hex << c.argb;
    EXPECT_NEAR(lab.b, c.lab.b, 0.05) << std::hex << c.argb;
  }
}

// As 255 is 17 · 15, each channel takes 18 values including both ends, which makes 5832 colours.
TEST(ColorSpace, lab_and_xyz_round_trip_every_colour_of_a_grid_with_step_15) {
  for (int r = 0; r <= 255; r += 15) {
    for (int g = 0; g <= 255; g += 15) {
      for (int b = 0; b <= 255; b += 15) {
        const Argb argb = argbFromRgb(r, g, b);
        EXPECT_EQ(argbFromLab(labFromArgb(argb)), argb);
        EXPECT_EQ(argbFromXyz(xyzFromArgb(argb)), argb);
      }
    }
  }
}

TEST(ColorSpace, greys_from_lstar_have_that_lightness) {
  for (double lstar = 0.0; lstar <= 100.0; lstar += 5.0) {
    const Argb grey = argbFromLstar(lstar);
    EXPECT_EQ(red(grey), green(grey));
    EXPECT_EQ(green(grey), blue(grey));
    // Only 256 greys exist, so the nearest one can miss the requested lightness by a fraction of a
    // unit.
    EXPECT_NEAR(lstarFromArgb(grey), lstar, 0.5);
  }
}

}  // namespace
}  // namespace brisk::color
