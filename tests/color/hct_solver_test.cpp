#include "color/hct_solver.h"

#include <gtest/gtest.h>

#include <cmath>

#include "color/angles.h"
#include "color/hct.h"
#include "color/lab.h"

namespace brisk::color {
namespace {

double hueDistance(double a, double b) {
  const double difference = std::abs(a - b);
  return std::min(difference, 360.0 - difference);
}

// Sample: every colour whose channels are all multiples of 3 (86³ colours), plus all 256 greys.
TEST(ColorHctSolver, argb_to_hct_and_back_is_exact_on_a_dense_sample_of_srgb) {
  int mismatches = 0;
  auto check = [&](Argb argb) {
    const Hct hct = Hct::fromArgb(argb);
    const Argb solved = solveHct(hct.hue(), hct.chroma(), hct.tone());
    if (solved != argb && ++mismatches <= 10) ADD_FAILURE() << std::hex << argb << " came back as " << solved;
  };
  for (int r = 0; r <= 255; r += 3) {
    for (int g = 0; g <= 255; g += 3) {
      for (int b = 0; b <= 255; b += 3) check(argbFromRgb(r, g, b));
    }
  }
  for (int grey = 0; grey <= 255; ++grey) check(argbFromRgb(grey, grey, grey));
  EXPECT_EQ(mismatches, 0);
}

TEST(ColorHctSolver, tiny_chroma_and_end_tones_give_the_grey_of_that_tone) {
  struct Case {
    double hue, chroma, tone;
  };
  const Case cases[] = {{120.0, 0.0, 50.0},     {120.0, 0.00009, 72.5}, {300.0, 80.0, 0.0},
                        {300.0, 80.0, 0.00009}, {10.0, 80.0, 100.0},    {10.0, 80.0, 99.99995},
                        {10.0, 80.0, -3.0},     {10.0, 80.0, 104.0}};
  for (const Case& c : cases) EXPECT_EQ(solveHct(c.hue, c.chroma, c.tone), argbFromLstar(c.tone)) << c.tone;
  EXPECT_EQ(solveHct(0.0, 50.0, -3.0), 0xff000000u);
  EXPECT_EQ(solveHct(0.0, 50.0, 104.0), 0xffffffffu);
}

TEST(ColorHctSolver, hue_is_taken_modulo_360) {
  for (double hue : {0.0, 27.4, 200.0, 359.5}) {
    EXPECT_EQ(solveHct(hue + 360.0, 40.0, 60.0), solveHct(hue, 40.0, 60.0));
    EXPECT_EQ(solveHct(hue - 720.0, 40.0, 60.0), solveHct(hue, 40.0, 60.0));
  }
}

// Requests beyond what sRGB can show are answered on the gamut's surface: some channel is 0 or 255.
TEST(ColorHctSolver, chroma_beyond_the_gamut_lands_on_the_gamut_surface) {
  for (double hue = 0.0; hue < 360.0; hue += 7.5) {
    for (double tone = 2.0; tone <= 98.0; tone += 4.0) {
      const Argb argb = solveHct(hue, 200.0, tone);
      const bool onSurface = red(argb) % 255 == 0 || green(argb) % 255 == 0 || blue(argb) % 255 == 0;
      EXPECT_TRUE(onSurface) << hue << ' ' << tone << ' ' << std::hex << argb;
    }
  }
}

class ColorHctSolverSweep : public testing::TestWithParam<double> {};

// For each hue: chroma 0–150 in steps of 5, tone 1–99 in steps of 2. The answer keeps the tone within 0.5
// and never gains more than 3 chroma over the request (sRGB greys and 8-bit rounding carry up to about
// 2.9). Rounding also moves the hue: measured along the hue circle in chroma units (chroma · Δh in
// radians) it stays within 1 for tones 10–90 and within 2.5 for the coarsely quantised darkest tones.
TEST_P(ColorHctSolverSweep, lands_on_the_requested_tone_and_hue_without_exceeding_the_chroma) {
  const double hue = GetParam();
  for (double chroma = 0.0; chroma <= 150.0; chroma += 5.0) {
    for (double tone = 1.0; tone <= 99.0; tone += 2.0) {
      const Hct hct = Hct::from(hue, chroma, tone);
      EXPECT_NEAR(hct.tone(), tone, 0.5) << hue << ' ' << chroma << ' ' << tone;
      EXPECT_LE(hct.chroma(), chroma + 3.0) << hue << ' ' << chroma << ' ' << tone;
      if (hct.chroma() < 5.0) continue;  // near-greys keep the hue of sRGB's own greys
      const double offHue = radiansFromDegrees(hueDistance(hct.hue(), hue)) * hct.chroma();
      EXPECT_LE(offHue, tone < 10.0 ? 2.5 : 1.0) << hue << ' ' << chroma << ' ' << tone;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryFifteenDegrees, ColorHctSolverSweep, testing::Range(0.0, 360.0, 15.0));

TEST(ColorHctSolver, chroma_within_the_gamut_is_reached) {
  // Mid-tone colours of chroma 20 exist at every hue.
  for (double hue = 0.0; hue < 360.0; hue += 10.0) {
    EXPECT_NEAR(Hct::from(hue, 20.0, 60.0).chroma(), 20.0, 1.0) << hue;
  }
}

}  // namespace
}  // namespace brisk::color
