/*
 * Tests two judgements built on HCT colours: how warm a colour is, with the complement and
 * neighbours that follow from it, and whether a colour counts as disliked. The expected ARGB
 * values are exact, so a change in the HCT solver's rounding can fail these tests too.
 */
#include <gtest/gtest.h>

#include "color/dislike.h"
#include "color/temperature.h"

namespace brisk::color {
namespace {

TEST(ColorTemperature, raw_temperature_ranks_warm_above_cool) {
  EXPECT_NEAR(ColorTemperature::rawTemperature(Hct::fromArgb(0xff0000ff)), -1.393, 0.001);
  EXPECT_GT(ColorTemperature::rawTemperature(Hct::fromArgb(0xffff0000)), 2.0);
  // Greys have no temperature of their own.
  EXPECT_NEAR(ColorTemperature::rawTemperature(Hct::fromArgb(0xffffffff)), -0.5, 1e-3);
  EXPECT_NEAR(ColorTemperature::rawTemperature(Hct::fromArgb(0xff000000)), -0.5, 1e-3);
}

TEST(ColorTemperature, the_complement_of_blue_is_a_warm_red) {
  const ColorTemperature blue(Hct::fromArgb(0xff0000ff));
  EXPECT_EQ(blue.complement().argb(), 0xff9d0002u);
  // A complement mirrors the relative temperature: a colour at t wants a partner at 1 - t. The
  // tolerance is needed because the partner is chosen among discrete, rounded colours.
  EXPECT_NEAR(blue.relativeTemperature(blue.complement()),
              1.0 - blue.relativeTemperature(Hct::fromArgb(0xff0000ff)), 0.01);
}

TEST(ColorTemperature, analogous_colours_of_blue_step_evenly_with_blue_in_the_middle) {
  // Asks for 5 colours from a circle of 12 temperature steps. The input itself comes back
  // unchanged at index 2, with two neighbours on either side.
  const std::vector<Hct> colours = ColorTemperature(Hct::fromArgb(0xff0000ff)).analogousColors(5, 12);
  const Argb expected[] = {0xff00590c, 0xff00564e, 0xff0000ff, 0xff6700cc, 0xff81009f};
  ASSERT_EQ(colours.size(), 5u);
  for (std::size_t i = 0; i < colours.size(); ++i) EXPECT_EQ(colours[i].argb(), expected[i]) << i;
}

TEST(ColorTemperature, white_has_no_warmer_or_cooler_neighbours) {
  const ColorTemperature white(Hct::fromArgb(0xffffffff));
  // At tone 100 every hue solves to white, so the warmest and coolest candidates coincide and
  // there is no range to divide by. The middle value 0.5 is expected instead.
  EXPECT_EQ(white.relativeTemperature(Hct::fromArgb(0xffffffff)), 0.5);
  for (const Hct& hct : white.analogousColors(3, 6)) EXPECT_EQ(hct.argb(), 0xffffffffu);
  EXPECT_EQ(white.complement().argb(), 0xffffffffu);
}

TEST(ColorDislike, dark_yellow_greens_are_disliked_and_fixed_at_tone_70) {
  struct Case {
    Argb argb;
    bool disliked;
  };
  const Case cases[] = {
      {0xff95884b, true},   // olive
      {0xff716b40, true},   // dark olive
      {0xffb08e00, true},   // dark mustard
      {0xffc06000, false},  // burnt orange: too red
      {0xff4b6e3d, false},  // moss green: too green
      {0xffc2c19a, false},  // pale khaki: too light
      {0xff7b7a75, false},  // grey: too little chroma
  };
  // Each rejected case fails a different condition, so dropping one of the hue, chroma or tone
  // limits makes a case fail.
  for (const Case& c : cases) {
    const Hct hct = Hct::fromArgb(c.argb);
    EXPECT_EQ(isDisliked(hct), c.disliked) << std::hex << c.argb << ' ' << hct.hue() << ' ' << hct.chroma();
    const Hct fixed = fixIfDisliked(hct);
    if (c.disliked) {
      // The fix changes the tone, and rounding to 8-bit channels moves the result slightly off 70.
      // Checking it again shows that a fixed colour needs no second fix.
      EXPECT_NEAR(fixed.tone(), 70.0, 0.5);
      EXPECT_FALSE(isDisliked(fixed));
    } else {
      EXPECT_EQ(fixed.argb(), c.argb);
    }
  }
}

}  // namespace
}  // namespace brisk::color
