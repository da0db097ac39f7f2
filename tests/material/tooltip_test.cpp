/*
 * Drives a tooltip through a headless host, with the time moved by hand, and judges it by the
 * colour of single pixels. A page puts a target at a chosen point, and the fixture remembers that
 * point so that its helpers know where to sample above or below it. Tests move the pointer,
 * advance to just before and just after a deadline, and compare the pixel with the bubble colour
 * blended over the page. Many also check that no animation or timer remains.
 */
#include <gtest/gtest.h>

#include "host/headless/headless_host.h"
#include "material/material.h"
#include "render/background.h"
#include "render/fixed_size.h"
#include "render/stack.h"
#include "tests/material/button_page.h"
#include "tests/material/pixels.h"

namespace brisk {
namespace {

using namespace std::chrono_literals;
using testing::blend;
using testing::nearColor;

// Translucent, so a shown bubble never has exactly this colour on screen: over white, each channel
// comes out near 97 × 0.9 + 255 × 0.1, about 113.
constexpr Color kBubble = Color(0xFF616161).withOpacity(0.9);

// `background` must be the opaque colour under the bubble. A half-faded bubble does not count,
// since only the fully shown blend lies within the tolerance.
bool isBubble(Color pixel, Color background) {
  return nearColor(pixel, blend(kBubble, background));
}

/// A 40 × 40 target with a tooltip, placed in a window of 400 × 300 at `position`.
class TooltipPage final : public StatelessView {
 public:
  explicit TooltipPage(Point position) : _position(position) {}
  Child build(BuildContext&) const override {
    // The background comes first so that it lies under the target and fills the places the tests
    // sample. The target is pinned by left and top only and takes its size from its child.
    return Stack({Child(Background(kBackground)),
                  Pinned({.left = _position.x, .top = _position.y},
                         Tooltip({.message = "Hello", .child = FixedSize(40, 40, Background(kTarget))}))});
  }

  static constexpr Color kBackground{0xFFFFFFFF};
  static constexpr Color kTarget{0xFF2040C0};

 private:
  Point _position;
};

class TooltipTest : public ::testing::Test {
 protected:
  void show(Point target) {
    _target = target;
    runApplication(TooltipPage(target));
    _host.pump();
  }
  Point targetCentre() const { return {_target.x + 20, _target.y + 20}; }
  /// A pixel in the bubble's top padding when it sits above the target: 8 above it, 24 high.
  Color aboveTarget() const {
    // For a target at y 130 the bubble spans 98 to 122, and this reads y 100, two pixels below its
    // top edge and clear of the text.
    return _host.pixel(static_cast<int>(_target.x + 20), static_cast<int>(_target.y - 8 - 22));
  }
  Color belowTarget() const {
    // The mirror case: a target at y 10 ends at 50, the bubble starts at 58 and this reads y 60.
    return _host.pixel(static_cast<int>(_target.x + 20), static_cast<int>(_target.y + 40 + 8 + 2));
  }
  bool shownAbove() const { return isBubble(aboveTarget(), TooltipPage::kBackground); }
  // Both halves matter: a pending timer runs no animation, and an animation need not hold a timer.
  bool nothingScheduled() {
    return !_host.scheduler().animating() && !_host.scheduler().nextTimerDeadline().has_value();
  }

  HeadlessHost _host{{400, 300}};
  Point _target;
};

TEST_F(TooltipTest, hovering_shows_the_tooltip_after_the_wait_and_not_before) {
  show({180, 130});
  _host.hover(targetCentre());
  _host.advance(kTooltipWaitDuration - 1ms);
  EXPECT_EQ(aboveTarget(), TooltipPage::kBackground) << "not before the wait is over";

  _host.advance(1ms + kTooltipFadeDuration);
  EXPECT_TRUE(shownAbove()) << "0x" << std::hex << aboveTarget().argb;
  EXPECT_TRUE(nothingScheduled()) << "a shown tooltip needs no frames or timers";
}

TEST_F(TooltipTest, fades_in_rather_than_appearing_at_once) {
  show({180, 130});
  _host.hover(targetCentre());
  _host.advance(kTooltipWaitDuration + kTooltipFadeDuration / 2);
  const Color halfway = aboveTarget();
  // Halfway through the fade the pixel must be neither the bare page nor the finished bubble.
  EXPECT_NE(halfway, TooltipPage::kBackground);
  EXPECT_FALSE(isBubble(halfway, TooltipPage::kBackground));
}

TEST_F(TooltipTest, without_motion_it_appears_and_goes_at_once_in_one_frame_each) {
  _host.setPlatformSettings({.reduceMotion = true});
  show({180, 130});
  _host.hover(targetCentre());
  _host.advance(kTooltipWaitDuration - 1ms);
  // Counted one millisecond before the deadline, so that the last millisecond accounts for exactly
  // one frame.
  const int frames = _host.frameCount();
  _host.advance(1ms);
  EXPECT_TRUE(shownAbove()) << "whole in the frame it appears in";
  EXPECT_EQ(_host.frameCount(), frames + 1);
  EXPECT_TRUE(nothingScheduled());

  _host.hover({10, 10});
  _host.advance(kTooltipExitGracePeriod - 1ms);
  const int shownFrames = _host.frameCount();
  _host.advance(1ms);
  EXPECT_EQ(aboveTarget(), TooltipPage::kBackground);
  EXPECT_EQ(_host.frameCount(), shownFrames + 1);
  EXPECT_TRUE(nothingScheduled());
}

TEST_F(TooltipTest, leaving_hides_it_after_a_short_grace_period) {
  show({180, 130});
  _host.hover(targetCentre());
  _host.advance(1s);
  ASSERT_TRUE(shownAbove());

  _host.hover({10, 10});
  _host.advance(kTooltipExitGracePeriod - 1ms);
  EXPECT_TRUE(shownAbove()) << "still shown during the grace period";
  _host.advance(1ms + kTooltipFadeDuration);
  EXPECT_EQ(aboveTarget(), TooltipPage::kBackground);
  EXPECT_TRUE(nothingScheduled());
}

TEST_F(TooltipTest, coming_back_during_the_grace_period_keeps_it_shown) {
  show({180, 130});
  _host.hover(targetCentre());
  _host.advance(1s);
  _host.hover({10, 10});
  _host.advance(kTooltipExitGracePeriod / 2);
  // Half of the grace period is still to run here, so the hide that leaving set off is pending and
  // has to be dropped.
  _host.hover(targetCentre());
  _host.advance(1s);
  EXPECT_TRUE(shownAbove());
}

TEST_F(TooltipTest, a_long_press_shows_it_until_a_while_after_release) {
  show({180, 130});
  _host.pointerDown(targetCentre());
  _host.advance(kTooltipWaitDuration + kTooltipFadeDuration);
  EXPECT_TRUE(shownAbove()) << "shown while the press is held";

  _host.pointerUp(targetCentre());
  // The time counts from the release, however long the press was held.
  _host.advance(kTooltipLongPressShowDuration - 1ms);
  EXPECT_TRUE(shownAbove()) << "still shown shortly after release";
  _host.advance(1ms + kTooltipFadeDuration);
  EXPECT_EQ(aboveTarget(), TooltipPage::kBackground);
  EXPECT_TRUE(nothingScheduled());
}

TEST_F(TooltipTest, a_quick_tap_shows_nothing) {
  show({180, 130});
  _host.tap(targetCentre());
  // Moves the pointer off the target, so that hovering cannot bring up the tooltip after the tap.
  _host.hover({10, 10});
  _host.advance(2s);
  EXPECT_EQ(aboveTarget(), TooltipPage::kBackground);
  EXPECT_TRUE(nothingScheduled());
}

TEST_F(TooltipTest, goes_below_the_target_when_there_is_no_room_above) {
  // Above the target the bubble would start at 10 - 8 - 24 = -22, outside the window.
  show({180, 10});
  _host.hover(targetCentre());
  _host.advance(1s);
  EXPECT_TRUE(isBubble(belowTarget(), TooltipPage::kBackground)) << "0x" << std::hex << belowTarget().argb;
}

TEST_F(TooltipTest, stays_inside_the_window_near_its_edges) {
  show({400 - 40, 130});  // flush with the right edge
  _host.hover(targetCentre());
  _host.advance(1s);
  // The bubble is pushed left so that it ends 8 from the right edge.
  const int y = 130 - 8 - 12;  // the middle of the bubble, clear of its rounded corners
  // The bubble's right edge is at 392: column 391 is still inside it and column 393 already shows
  // the page.
  EXPECT_TRUE(isBubble(_host.pixel(400 - 9, y), TooltipPage::kBackground));
  EXPECT_EQ(_host.pixel(400 - 7, y), TooltipPage::kBackground);
}

TEST_F(TooltipTest, leaving_the_tree_cancels_its_timers) {
  show({180, 130});
  _host.hover(targetCentre());
  // Replaces the page while the wait is still running, so the timer belongs to a tooltip that is
  // no longer in the tree.
  runApplication(Background(TooltipPage::kBackground));
  _host.pump();
  EXPECT_TRUE(nothingScheduled());
}

TEST(FloatingActionButtonTooltip, shows_the_buttons_tooltip_above_it) {
  HeadlessHost host({800, 600});
  runApplication(testing::buttonApp());
  host.pump();
  host.hover({756, 556});
  host.advance(1s);
  const Color surface = Color(AppTheme::fromSeed(testing::kTestSeed).colorScheme.surface);
  // The button spans y 528–584: the bubble is 24 high and ends 8 above it, at 520.
  EXPECT_TRUE(isBubble(host.pixel(756, 497), surface)) << "0x" << std::hex << host.pixel(756, 497).argb;
  // The bubble's top edge is at 520 - 24 = 496, so y 497 is inside it and y 494 is above it.
  EXPECT_FALSE(isBubble(host.pixel(756, 494), surface));
}

}  // namespace
}  // namespace brisk
