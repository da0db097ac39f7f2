/*
 * Checks that a palette of fixed hue and chroma returns colours of the requested tone, including
 * fractional tones.
 */
#include "color/tonal_palette.h"

#include <gtest/gtest.h>

#include "color/hct_solver.h"
#include "color/lab.h"

namespace brisk::color {
namespace {

TEST(ColorTonalPalette, runs_from_black_to_white_through_ever_lighter_tones) {
  const TonalPalette palette(282.8, 48.0);
  EXPECT_EQ(palette.tone(0.0), 0xff000000u);
  EXPECT_EQ(palette.tone(100.0), 0xffffffffu);
  // Starts below zero so that black, with an L* of 0, passes the strict comparison on the first
  // step.
  double previous = -1.0;
  for (double tone = 0.0; tone <= 100.0; tone += 2.5) {
    const double lstar = lstarFromArgb(palette.tone(tone));
    EXPECT_NEAR(lstar, tone, 0.5);
    EXPECT_GT(lstar, previous);
    previous = lstar;
  }
}

TEST(ColorTonalPalette, fractional_tones_are_solved_not_rounded_to_whole_tones) {
  const TonalPalette palette(120.0, 30.0);
  EXPECT_EQ(palette.tone(41.7), solveHct(120.0, 30.0, 41.7));
  // Without this, a palette that rounded 41.7 to 42 could pass if the solver gave both the same
  // colour.
  EXPECT_NE(palette.tone(41.7), palette.tone(42.0));
  // Asked again, the cached answer is the same.
  EXPECT_EQ(palette.tone(41.7), solveHct(120.0, 30.0, 41.7));
}

}  // namespace
}  // namespace brisk::color
