/*
 * Checks the arithmetic between logical pixels and buffer pixels on plain values, with no
 * compositor. A ScaleTracker picks a SurfaceScale from the outputs and the compositor's preferred
 * fraction; the SurfaceScale gives the pixel ratio, the size of the buffer and the way to show it;
 * bufferRect() then turns a damaged logical area into buffer pixels at such a ratio. The first two
 * tests are tables of input and expected result, while the tracker tests are sequences in which
 * each step builds on the state left by the one before.
 */
#include <gtest/gtest.h>

#include <optional>

#include "host/wayland/buffer_geometry.h"
#include "host/wayland/surface_scale.h"

namespace brisk {
namespace {

// Fractions count in 120ths: 150 / 120 = 1.25. At a fraction a viewport does the sizing and the
// buffer scale stays 1, even when the result is whole, as with 240. A whole scale of 0 is treated
// as 1.
TEST(SurfaceScale, gives_the_buffer_size_and_how_to_show_it_at_whole_and_fractional_scales) {
  struct Case {
    SurfaceScale scale;
    double ratio;
    bool viewport;
    int bufferScale;
    PixelSize buffer;  // for a window of 801 × 601 logical pixels
  };
  for (const Case& c : {
           Case{SurfaceScale::whole(1), 1.0, false, 1, {801, 601}},
           Case{SurfaceScale::whole(2), 2.0, false, 2, {1602, 1202}},
           Case{SurfaceScale::whole(0), 1.0, false, 1, {801, 601}},
           Case{SurfaceScale::fractional(120), 1.0, true, 1, {801, 601}},
           Case{SurfaceScale::fractional(150), 1.25, true, 1, {1001, 751}},  // 1001.25, 751.25
           Case{SurfaceScale::fractional(180), 1.5, true, 1, {1202, 902}},   // halves round up
           Case{SurfaceScale::fractional(240), 2.0, true, 1, {1602, 1202}},
       }) {
    SCOPED_TRACE(c.ratio);
    // Exact comparison is sound here, because 1, 1.25, 1.5 and 2 have exact binary forms.
    EXPECT_EQ(c.scale.devicePixelRatio(), c.ratio);
    EXPECT_EQ(c.scale.usesViewport(), c.viewport);
    EXPECT_EQ(c.scale.bufferScale(), c.bufferScale);
    EXPECT_EQ(c.scale.bufferSize({801, 601}), c.buffer);
  }
}

// The near edges round down and the far edges up. For 10.2 with width 0.4 at ratio 1.5, the edges
// 15.3 and 15.9 become 15 and 16, one pixel wide.
TEST(BufferRect, damage_covers_every_buffer_pixel_it_touches_and_no_more) {
  struct Case {
    Rect logical;
    double ratio;
    // Empty when there is nothing to repaint: the area has no width, or lies outside the buffer,
    // as 900 × 1.25 = 1125 does in a buffer 1000 wide.
    std::optional<PixelRect> buffer;
  };
  // Clipping comes after rounding: 790 × 1.25 = 987.5 starts at 987, and the far edge 1012.5 is
  // cut to 1000, which leaves 13.
  const PixelSize bounds{1000, 750};
  for (const Case& c : {
           Case{{10, 10, 20, 20}, 1.0, PixelRect{10, 10, 20, 20}},
           Case{{10, 10, 20, 20}, 2.0, PixelRect{20, 20, 40, 40}},
           // 12.5 … 37.5: the half pixels at both ends count.
           Case{{10, 10, 20, 20}, 1.25, PixelRect{12, 12, 26, 26}},
           Case{{10.2, 0, 0.4, 1}, 1.5, PixelRect{15, 0, 1, 2}},
           // The view tree hands areas already snapped to device pixels: 29 / 1.1 × 1.1 comes back a hair
           // under 29 and 71 / 1.1 × 1.1 a hair over 71, yet no extra pixel may join.
           Case{Rect::fromPoints({29 / 1.1, 0}, {71 / 1.1, 1}), 1.1, PixelRect{29, 0, 42, 2}},
           // Clipped to the buffer.
           Case{{-5, -5, 10, 10}, 1.0, PixelRect{0, 0, 5, 5}},
           Case{{790, 590, 20, 20}, 1.25, PixelRect{987, 737, 13, 13}},
           Case{{900, 10, 5, 5}, 1.25, std::nullopt},
           Case{{10, 10, 0, 5}, 1.25, std::nullopt},
       }) {
    SCOPED_TRACE(::testing::Message() << c.logical.x << "," << c.logical.y << " " << c.logical.width << "×"
                                      << c.logical.height << " at " << c.ratio);
    EXPECT_EQ(bufferRect(c.logical, c.ratio, bounds), c.buffer);
  }
}

// Outputs are told apart by address only.
const int kOne = 0;
// Two objects that exist side by side have different addresses, so the equal values do not matter.
const int kTwo = 0;
const ScaleTracker::OutputId kLowDensity = &kOne;
const ScaleTracker::OutputId kHighDensity = &kTwo;

TEST(ScaleTracker, follows_the_outputs_the_window_is_on_and_guesses_before_it_is_on_any) {
  ScaleTracker tracker(false);
  EXPECT_EQ(tracker.scale(), SurfaceScale::whole(1)) << "no output known";

  tracker.setOutputs({{kLowDensity, 1}, {kHighDensity, 2}});
  EXPECT_EQ(tracker.scale(), SurfaceScale::whole(2)) << "not shown yet: sharp on the densest output";

  tracker.enterOutput(kLowDensity);
  EXPECT_EQ(tracker.scale(), SurfaceScale::whole(1));
  tracker.enterOutput(kHighDensity);
  EXPECT_EQ(tracker.scale(), SurfaceScale::whole(2)) << "across two outputs: sharp on both";
  tracker.leaveOutput(kHighDensity);
  EXPECT_EQ(tracker.scale(), SurfaceScale::whole(1)) << "moved to the other output";

  // The window is still on the low-density output it entered above, so the new list alone must
  // change the scale, without another enterOutput().
  tracker.setOutputs({{kLowDensity, 3}});
  EXPECT_EQ(tracker.scale(), SurfaceScale::whole(3)) << "the output's scale changed";
  // With its only output gone the window is on none, and the guess from the densest known output
  // applies again.
  tracker.setOutputs({{kHighDensity, 2}});
  EXPECT_EQ(tracker.scale(), SurfaceScale::whole(2)) << "the output it was on went away";

  tracker.setPreferredFraction(150);
  EXPECT_EQ(tracker.scale(), SurfaceScale::whole(2)) << "no viewport to show a fraction with";
}

TEST(ScaleTracker, takes_the_compositors_fraction_when_it_can_be_shown) {
  ScaleTracker tracker(true);
  tracker.setOutputs({{kLowDensity, 2}});
  EXPECT_EQ(tracker.scale(), SurfaceScale::fractional(240)) << "whole until the compositor says more";
  // The latest fraction wins whether it goes up or down, even at 120, which is below the output's
  // own scale of 2.
  for (const std::uint32_t numerator : {150u, 180u, 120u, 240u}) {
    tracker.setPreferredFraction(numerator);
    EXPECT_EQ(tracker.scale(), SurfaceScale::fractional(numerator));
  }
}

}  // namespace
}  // namespace brisk
