/*
 * Drives HeadlessHost through whole applications and checks the pixels, frame counts, times and
 * input events that come out. runApplication is not handed a host, so the tests that use it
 * construct the host first, then pump to build and draw. Time passes only when a test asks for it,
 * which lets the tests compare times exactly. ProbeBox supplies both sides of a check: a flat
 * colour to look for in the surface, and a Probe that lists the input its node received.
 */
#include "host/headless/headless_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/platform_settings.h"
#include "core/stateless_view.h"
#include "tests/host/probe_box.h"

namespace brisk {
namespace {

using namespace std::chrono_literals;
using testing::Probe;
using testing::ProbeBox;

constexpr Color kRed{0xFFFF0000};
constexpr Color kBlue{0xFF0000FF};
constexpr Color kWhite{0xFFFFFFFF};

// The two pixels are opposite corners of the 40 by 30 surface, so the box must have filled all of
// it. The later pump lets any remaining work settle before the frame count is taken as the idle
// baseline.
TEST(HeadlessHost, nothing_is_built_or_drawn_until_the_loop_turns) {
  HeadlessHost host({40, 30});
  runApplication(ProbeBox({.color = kRed}));
  EXPECT_EQ(host.frameCount(), 0);
  EXPECT_FALSE(host.viewTree().attached());

  EXPECT_TRUE(host.pumpFrame());
  EXPECT_EQ(host.frameCount(), 1);
  EXPECT_EQ(host.pixel(0, 0), kRed);
  EXPECT_EQ(host.pixel(39, 29), kRed);

  host.pump();
  const int frames = host.frameCount();
  EXPECT_FALSE(host.pumpFrame()) << "an idle tree must not draw again";
  host.pump();
  EXPECT_EQ(host.frameCount(), frames);
}

// Fractions round up so that no part of the logical size is cut off: 100.5 at 1.5 is 150.75 and
// needs 151 pixels, and 10 at 1.25 is 12.5 and needs 13.
TEST(HeadlessHost, surface_covers_the_logical_size_in_whole_device_pixels) {
  struct Case {
    Size logical;
    double ratio;
    int width;
    int height;
  };
  for (const Case& c : {Case{{100, 50}, 1.0, 100, 50}, Case{{100, 50}, 2.0, 200, 100},
                        Case{{100.5, 50}, 1.5, 151, 75}, Case{{10, 10}, 1.25, 13, 13}}) {
    HeadlessHost host(c.logical, c.ratio);
    EXPECT_EQ(host.surface().width(), c.width) << c.logical.width << " at " << c.ratio;
    EXPECT_EQ(host.surface().height(), c.height) << c.logical.height << " at " << c.ratio;
  }
}

TEST(HeadlessHost, resize_repaints_the_whole_new_surface) {
  HeadlessHost host({20, 20});
  runApplication(ProbeBox({.color = kBlue}));
  host.pump();

  // No pump follows, so resize itself has to draw. Pixel (59, 19) is the last one of the 60 by 20
  // surface and lies outside the old 20 by 20 one.
  host.resize({30, 10}, 2.0);
  EXPECT_EQ(host.surface().width(), 60);
  EXPECT_EQ(host.surface().height(), 20);
  EXPECT_EQ(host.viewTree().devicePixelRatio(), 2.0);
  EXPECT_EQ(host.pixel(59, 19), kBlue);
}

TEST(HeadlessHost, clock_stands_still_until_advanced) {
  HeadlessHost host;
  std::vector<TimePoint> fired;
  // The callback records the scheduler's own time, which shows when the timer fired within an
  // advance and not just that it did.
  host.scheduler().startTimer(500ms, [&] { fired.push_back(host.scheduler().now()); });

  host.pump();
  EXPECT_EQ(host.now(), HeadlessHost::kStartTime);
  host.advance(499ms);
  EXPECT_TRUE(fired.empty());
  // Frames 16 ms apart would fall at 496 and 512 ms, so a timer that waited for a frame could not
  // report exactly 500.
  host.advance(1ms);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0], HeadlessHost::kStartTime + 500ms)
      << "timers fire at their deadline, not at the next frame";
}

TEST(HeadlessHost, animations_get_a_frame_every_sixteen_milliseconds_while_they_run) {
  HeadlessHost host;
  std::vector<TimePoint> ticks;
  const auto ticker = host.scheduler().addTicker([&](TimePoint time) { ticks.push_back(time); });

  host.advance(100ms);
  // 100 ms holds 6.25 intervals of 16 ms, so six ticks fit, or seven if one comes at the very
  // start.
  ASSERT_GE(ticks.size(), 6u);
  ASSERT_LE(ticks.size(), 7u);
  for (std::size_t i = 1; i < ticks.size(); ++i) EXPECT_LE(ticks[i] - ticks[i - 1], kFrameInterval);

  host.scheduler().removeTicker(ticker);
  // Lets a frame that was already due go by before the count is taken. The full second after it
  // must then add none.
  host.advance(16ms);
  const int frames = host.frameCount();
  host.advance(1s);
  EXPECT_EQ(host.frameCount(), frames) << "no frames once nothing animates";
}

// The inner box lies on top but declines the pointer, so both events must pass it by and reach the
// outer one.
TEST(HeadlessHost, tap_delivers_down_then_up_to_the_deepest_node_that_handles_the_pointer) {
  HeadlessHost host({100, 100});
  Probe outer;
  Probe inner;
  runApplication(ProbeBox({.color = kRed, .handlesPointer = true, .probe = &outer},
                          ProbeBox({.color = kBlue, .handlesPointer = false, .probe = &inner})));
  host.pump();

  host.tap({30, 40});
  EXPECT_TRUE(inner.pointer.empty());
  ASSERT_EQ(outer.pointer.size(), 2u);
  EXPECT_EQ(outer.pointer[0].phase, PointerPhase::down);
  EXPECT_EQ(outer.pointer[0].buttons, 1);
  EXPECT_EQ(outer.pointer[1].phase, PointerPhase::up);
  EXPECT_EQ(outer.pointer[1].position, (Point{30, 40}));
}

TEST(HeadlessHost, long_press_holds_the_pointer_down_while_the_clock_moves) {
  HeadlessHost host({100, 100});
  Probe probe;
  runApplication(ProbeBox({.handlesPointer = true, .probe = &probe}));
  host.pump();

  host.longPress({10, 10});
  ASSERT_EQ(probe.pointer.size(), 2u);
  // The probe stamps each event with the scheduler's time, so the difference is how long the press
  // was held on the test clock. Exactly two events also means that the passing time produced no
  // extra moves.
  EXPECT_EQ(probe.pointerTimes[1] - probe.pointerTimes[0], 600ms);
}

// Hovering is reported through the hovered list and not as pointer events, which is why three
// events are expected after four calls. The final list also shows that pressing and dragging did
// not change the hover state.
TEST(HeadlessHost, drag_moves_with_the_button_held_and_hover_without) {
  HeadlessHost host({100, 100});
  Probe probe;
  runApplication(ProbeBox({.handlesPointer = true, .wantsHover = true, .probe = &probe}));
  host.pump();

  host.hover({5, 5});
  EXPECT_EQ(probe.hovered, std::vector<bool>{true});
  host.pointerDown({5, 5});
  host.pointerMove({50, 50});
  host.pointerUp({50, 50});
  ASSERT_EQ(probe.pointer.size(), 3u);
  EXPECT_EQ(probe.pointer[1].phase, PointerPhase::move);
  EXPECT_EQ(probe.pointer[1].buttons, 1);

  host.leave();
  EXPECT_EQ(probe.hovered, (std::vector<bool>{true, false}));
}

TEST(HeadlessHost, key_presses_and_releases_and_tab_moves_focus) {
  HeadlessHost host({100, 100});
  Probe probe;
  runApplication(ProbeBox({.focusable = true, .probe = &probe}));
  host.pump();

  host.key(KeyCode::tab);
  EXPECT_EQ(probe.focused, std::vector<bool>{true});
  host.key(KeyCode::space, true);
  // Two entries, both from the space key: neither the press nor the release of tab was passed on
  // to the node. The second argument of key() holds shift, and the release must still carry it.
  ASSERT_EQ(probe.keys.size(), 2u);
  EXPECT_TRUE(probe.keys[0].pressed);
  EXPECT_FALSE(probe.keys[1].pressed);
  EXPECT_TRUE(probe.keys[1].shift);
}

// Reads the brightness inside build, so its colour can change only if new settings cause the view
// to be built again.
class BrightnessSwatch final : public StatelessView {
 public:
  Child build(BuildContext& context) const override {
    return ProbeBox({.color = Platform::of(context).brightness == Brightness::dark ? kBlue : kWhite});
  }
};

TEST(HeadlessHost, platform_settings_reach_the_views_and_repaint) {
  HeadlessHost host({10, 10});
  runApplication(BrightnessSwatch());
  host.pump();
  EXPECT_EQ(host.pixel(5, 5), kWhite);

  // The pixel is read without a pump in between, so setPlatformSettings must rebuild and redraw
  // before it returns.
  host.setPlatformSettings({.brightness = Brightness::dark});
  EXPECT_EQ(host.pixel(5, 5), kBlue);
}

TEST(HeadlessHost, writes_the_picture_as_png) {
  HeadlessHost host({8, 8});
  runApplication(ProbeBox({.color = kRed}));
  host.pump();
  const auto path = std::filesystem::path(::testing::TempDir()) / "headless_host_test.png";
  host.writePng(path.string());

  // A file that could not be opened reads as an empty string, which the size check below catches.
  // Only the eight signature bytes of the PNG format are compared, not the picture.
  std::ifstream file(path, std::ios::binary);
  const std::string header(std::istreambuf_iterator<char>(file), {});
  ASSERT_GE(header.size(), 8u);
  EXPECT_EQ(header.substr(0, 8), "\x89PNG\r\n\x1a\n");
  std::filesystem::remove(path);
}

TEST(HeadlessHostDeathTest, pump_stops_a_task_that_keeps_reposting_itself) {
  HeadlessHost host;
  // The function captures itself by reference and posts itself again on each run, so the queue
  // never empties. EXPECT_DEATH runs the pump in a child process, so the abort does not end the
  // test program.
  std::function<void()> again = [&] { host.scheduler().post(again); };
  host.scheduler().post(again);
  EXPECT_DEATH(host.pump(), "keeps scheduling itself");
}

}  // namespace
}  // namespace brisk
