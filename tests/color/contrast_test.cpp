/*
 * Tests contrast between tones: the ratio itself, the search for a lighter or darker tone that
 * reaches a ratio, the curve from contrast level to ratio, and the choice of a foreground tone.
 * Found tones are put back into `ratioOfTones`, so the search is checked against the same formula
 * it has to satisfy.
 */
#include "color/contrast.h"

#include <gtest/gtest.h>

#include "color/contrast_curve.h"
#include "color/dynamic_color.h"

namespace brisk::color {
namespace {

TEST(ColorContrast, ratio_of_tones_spans_1_to_21_and_is_symmetric) {
  // The ratio is (lighter luminance + 5) / (darker luminance + 5) on a scale of 0 to 100, so white
  // on black gives 105 / 5 = 21.
  EXPECT_DOUBLE_EQ(ratioOfTones(0.0, 100.0), 21.0);
  EXPECT_DOUBLE_EQ(ratioOfTones(100.0, 0.0), 21.0);
  EXPECT_DOUBLE_EQ(ratioOfTones(42.0, 42.0), 1.0);
  EXPECT_DOUBLE_EQ(ratioOfTones(30.0, 80.0), ratioOfTones(80.0, 30.0));
  // Tones outside 0–100 are clamped.
  EXPECT_DOUBLE_EQ(ratioOfTones(-20.0, 140.0), 21.0);
}

TEST(ColorContrast, lighter_and_darker_reach_the_ratio_or_report_minus_one) {
  struct Case {
    double tone, ratio;
  };
  for (const Case& c : {Case{0.0, 4.5}, Case{20.0, 3.0}, Case{40.0, 2.0}, Case{10.0, 7.0}}) {
    const double answer = lighter(c.tone, c.ratio);
    ASSERT_GE(answer, 0.0) << c.tone;
    EXPECT_GT(answer, c.tone);
    EXPECT_GE(ratioOfTones(answer, c.tone), c.ratio);
    // One tone nearer must miss the ratio, so the answer lies within one tone of the nearest
    // possible one.
    EXPECT_LT(ratioOfTones(answer - 1.0, c.tone), c.ratio) << "not the darkest such tone";
  }
  for (const Case& c : {Case{100.0, 4.5}, Case{80.0, 3.0}, Case{60.0, 2.0}, Case{90.0, 7.0}}) {
    const double answer = darker(c.tone, c.ratio);
    ASSERT_GE(answer, 0.0) << c.tone;
    EXPECT_LT(answer, c.tone);
    EXPECT_GE(ratioOfTones(answer, c.tone), c.ratio);
    EXPECT_LT(ratioOfTones(answer + 1.0, c.tone), c.ratio) << "not the lightest such tone";
  }
  // Tone 90 has a luminance of about 76.3, so even white reaches only 105 / 81.3 ≈ 1.29. The last
  // two calls pass tones outside 0–100, which are reported the same way.
  EXPECT_EQ(lighter(90.0, 3.0), -1.0);
  EXPECT_EQ(darker(10.0, 3.0), -1.0);
  EXPECT_EQ(lighter(-1.0, 1.5), -1.0);
  EXPECT_EQ(darker(101.0, 1.5), -1.0);
}

TEST(ColorContrast, unsafe_variants_fall_back_to_white_and_black) {
  EXPECT_EQ(lighterUnsafe(90.0, 3.0), 100.0);
  EXPECT_EQ(darkerUnsafe(10.0, 3.0), 0.0);
  EXPECT_EQ(lighterUnsafe(20.0, 3.0), lighter(20.0, 3.0));
  EXPECT_EQ(darkerUnsafe(80.0, 3.0), darker(80.0, 3.0));
}

TEST(ColorContrast, a_curve_interpolates_linearly_between_its_four_levels) {
  constexpr ContrastCurve curve{3.0, 4.5, 7.0, 11.0};
  struct Case {
    double level, ratio;
  };
  // The four ratios belong to levels -1, 0, 0.5 and 1. Level 0.25 is halfway from 4.5 to 7, giving
  // 5.75; levels beyond the ends keep the end ratio.
  const Case cases[] = {{-2.0, 3.0}, {-1.0, 3.0}, {-0.5, 3.75}, {0.0, 4.5}, {0.25, 5.75},
                        {0.5, 7.0},  {0.75, 9.0}, {1.0, 11.0},  {3.0, 11.0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(curve.at(c.level), c.ratio) << c.level;
}

TEST(ColorContrast, foreground_tone_prefers_light_text_below_tone_60) {
  EXPECT_GT(foregroundTone(40.0, 4.5), 40.0);
  EXPECT_LT(foregroundTone(70.0, 4.5), 70.0);
  // Tone 59.6 rounds to 60: dark text.
  EXPECT_LT(foregroundTone(59.6, 3.0), 59.6);
  // Neither side reaches 21 against mid grey; black gets closer than white.
  EXPECT_EQ(foregroundTone(50.0, 21.0), 0.0);
  EXPECT_TRUE(tonePrefersLightForeground(59.4));
  EXPECT_FALSE(tonePrefersLightForeground(59.5));
}

}  // namespace
}  // namespace brisk::color
