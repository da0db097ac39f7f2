/*
 * Tests the CAM16 colour appearance model against fixed figures and against itself. Colours go
 * forward from ARGB to the model's correlates and back through `fromJch`, and both directions have
 * to agree.
 */
#include "color/cam16.h"

#include <gtest/gtest.h>

#include "color/hct.h"

namespace brisk::color {
namespace {

TEST(ColorCam16, hct_of_primaries_and_extremes_matches_known_figures) {
  struct Case {
    Argb argb;
    double hue, chroma, tone;
  };
  const Case cases[] = {
      {0xffff0000, 27.4082, 113.3579, 53.2329},
      {0xff00ff00, 142.1399, 108.4101, 87.7370},
      {0xff0000ff, 282.7882, 87.2307, 32.3026},
      {0xffffffff, 209.4920, 2.8690, 100.0},
  };
  for (const Case& c : cases) {
    const Hct hct = Hct::fromArgb(c.argb);
    EXPECT_NEAR(hct.hue(), c.hue, 1e-3) << std::hex << c.argb;
    EXPECT_NEAR(hct.chroma(), c.chroma, 1e-3) << std::hex << c.argb;
    EXPECT_NEAR(hct.tone(), c.tone, 1e-3) << std::hex << c.argb;
  }
  // Hue is left unchecked for black, since a colour without chroma has no meaningful hue.
  const Hct black = Hct::fromArgb(0xff000000);
  EXPECT_EQ(black.chroma(), 0.0);
  EXPECT_EQ(black.tone(), 0.0);
}

TEST(ColorCam16, white_has_lightness_100_under_the_standard_conditions) {
  EXPECT_NEAR(Cam16::fromArgb(0xffffffff).j, 100.0, 1e-6);
}

// As 255 is 15 · 17, each channel takes 16 values including both ends, which makes 4096 colours.
// The comparison is exact because the result is rounded to 8 bits again.
TEST(ColorCam16, the_inverse_model_recovers_every_colour_of_a_grid_with_step_17) {
  for (int r = 0; r <= 255; r += 17) {
    for (int g = 0; g <= 255; g += 17) {
      for (int b = 0; b <= 255; b += 17) {
        const Argb argb = argbFromRgb(r, g, b);
        const Cam16 cam = Cam16::fromArgb(argb);
        EXPECT_EQ(Cam16::fromJch(cam.j, cam.chroma, cam.hue).argb(), argb) << r << ' ' << g << ' ' << b;
      }
    }
  }
}

TEST(ColorCam16, correlates_built_from_jch_agree_with_the_forward_model) {
  const Cam16 forward = Cam16::fromArgb(0xff673ab7);
  const Cam16 built = Cam16::fromJch(forward.j, forward.chroma, forward.hue);
  // `fromJch` receives only lightness, chroma and hue, so it must derive these three itself.
  EXPECT_NEAR(built.q, forward.q, 1e-9);
  EXPECT_NEAR(built.m, forward.m, 1e-9);
  EXPECT_NEAR(built.s, forward.s, 1e-9);
}

}  // namespace
}  // namespace brisk::color
