/*
 * Pins down how a window's scale becomes a buffer size, how large a buffer may get, and which
 * scale a window takes from the outputs it is on. The size rules are plain tables of inputs and
 * results. ScaleTracker keeps state, so its tests are sequences in which an expectation rests on
 * the calls before it, and steps can't be reordered freely. Its constructor flag says whether a
 * viewport is there to show fractions.
 */
#include <gtest/gtest.h>

#include <optional>

#include "host/wayland/buffer_geometry.h"
#include "host/wayland/surface_scale.h"

namespace brisk {
namespace {

// Fractions count in 120ths: 150 / 120 = 1.25, so 801 × 601 becomes 1001 × 751. With a viewport
// the buffer scale stays 1 even at ratio 2; without one it equals the ratio. A whole scale of 0
// counts as 1.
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
    EXPECT_EQ(c.scale.devicePixelRatio(), c.ratio);
    EXPECT_EQ(c.scale.usesViewport(), c.viewport);
    EXPECT_EQ(c.scale.bufferScale(), c.bufferScale);
    EXPECT_EQ(c.scale.bufferSize({801, 601}), c.buffer);
  }
}

TEST(ShareableBufferSize, caps_a_buffer_at_what_shared_memory_and_the_canvas_carry) {
  struct Case {
    PixelSize wanted;
    PixelSize shared;
  };
  // At 23,200 wide a row takes 92,800 bytes, and 2,147,483,647 / 92,800 leaves 23,140 whole rows.
  // At 65,536 square both limits act: the width drops to 32,767, a row takes 131,068 bytes, and
  // 16,384 rows fit.
  for (const Case& c : {
           Case{{800, 600}, {800, 600}},
           Case{{23170, 23170}, {23170, 23170}},  // 2,147,395,600 bytes: just fits an int32
           // 2,152,960,000 bytes: the part that fits, every row whole.
           Case{{23200, 23200}, {23200, 23140}},
           Case{{40000, 100}, {32767, 100}},
           Case{{100, 40000}, {100, 32767}},
           Case{{65536, 65536}, {32767, 16384}},
       }) {
    SCOPED_TRACE(::testing::Message() << c.wanted.width << "×" << c.wanted.height);
    const PixelSize shared = shareableBufferSize(c.wanted);
    EXPECT_EQ(shared, c.shared);
    EXPECT_LE(static_cast<long long>(shared.width) * 4 * shared.height, 2147483647LL);
  }
}

// Outputs are told apart by address only.
const int kOne = 0;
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

  tracker.setOutputs({{kLowDensity, 3}});
  EXPECT_EQ(tracker.scale(), SurfaceScale::whole(3)) << "the output's scale changed";
  // The new list replaces the old one, so the entered output no longer counts and the choice falls
  // back to the densest output known.
  tracker.setOutputs({{kHighDensity, 2}});
  EXPECT_EQ(tracker.scale(), SurfaceScale::whole(2)) << "the output it was on went away";

  tracker.setPreferredFraction(150);
  EXPECT_EQ(tracker.scale(), SurfaceScale::whole(2)) << "no viewport to show a fraction with";
}

TEST(ScaleTracker, takes_the_compositors_fraction_when_it_can_be_shown) {
  ScaleTracker tracker(true);
  tracker.setOutputs({{kLowDensity, 2}});
  // Scale 2 is 240 / 120 here: with a viewport even a whole scale is expressed as a fraction.
  EXPECT_EQ(tracker.scale(), SurfaceScale::fractional(240)) << "whole until the compositor says more";
  for (const std::uint32_t numerator : {150u, 180u, 120u, 240u}) {
    tracker.setPreferredFraction(numerator);
    EXPECT_EQ(tracker.scale(), SurfaceScale::fractional(numerator));
  }
}

}  // namespace
}  // namespace brisk
