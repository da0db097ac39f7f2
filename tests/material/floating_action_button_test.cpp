/*
 * Drives a floating action button through hover, press, tap, keyboard focus and the disabled state
 * on a headless host, and checks single pixels, the press count and the focus. Expected colours
 * are computed by blending state layers over the theme's roles, with no reference images. The
 * tests send input, advance the time where an animation has to run, then sample fixed positions
 * that hold only for an 800 × 600 window. Pointer tests end by checking that the button has gone
 * idle again.
 */
#include <gtest/gtest.h>

#include "host/headless/headless_host.h"
#include "material/interactive_container.h"
#include "material/material.h"
#include "testing/node_lookup.h"
#include "tests/material/button_page.h"
#include "tests/material/pixels.h"

namespace brisk {
namespace {

using namespace std::chrono_literals;
using testing::blend;
using testing::buttonApp;
using testing::nearColor;

const color::ColorScheme kColors = AppTheme::fromSeed(testing::kTestSeed).colorScheme;

// A failure is reported at the line in this helper, so `what` is needed to tell which check
// failed.
void expectNear(Color actual, Color expected, const std::string& what) {
  EXPECT_TRUE(nearColor(actual, expected))
      << what << ": 0x" << std::hex << actual.argb << " instead of 0x" << expected.argb;
}

/// The button alone on a page at 800 × 600: its box is (728, 528)–(784, 584).
class FloatingActionButtonTest : public ::testing::Test {
 protected:
  // The box is 56 wide and high, so its centre is 728 + 28 and 528 + 28.
  static constexpr Point kCentre{756, 556};
  static constexpr Point kAway{300, 400};
  // Inside the container, clear of the icon.
  static constexpr int kInsideX = 736;
  // With x = 736 this is 8 in from the left and 12 down from the top.
  static constexpr int kInsideY = 540;
  // Just below the container, in its shadow.
  static constexpr int kShadowX = 756;
  // 4 below the container's bottom edge at 584.
  static constexpr int kShadowY = 588;

  FloatingActionButtonTest() {
    // `runApplication` is given no host; `_host` already exists here, because members are
    // constructed before the constructor's body runs.
    runApplication(buttonApp([this] { ++_presses; }));
    _host.pump();
  }

  Color inside() const { return _host.pixel(kInsideX, kInsideY); }

  // Exact equality would expose a faint leftover layer that `expectNear` might let pass. The
  // scheduler checks cover what pixels can't show: a ticker or timer that still asks for work.
  void expectIdle() {
    EXPECT_EQ(inside(), Color(kColors.primaryContainer))
        << "the container is back to exactly primaryContainer";
    EXPECT_FALSE(_host.scheduler().animating()) << "no ticker is left";
    EXPECT_FALSE(_host.scheduler().nextTimerDeadline().has_value()) << "no timer is left";
  }

  HeadlessHost _host{{800, 600}};
  int _presses = 0;
};

TEST_F(FloatingActionButtonTest, at_rest_shows_the_container_and_the_icon_in_their_roles) {
  expectIdle();
  EXPECT_EQ(_host.pixel(756, 556), Color(kColors.onPrimaryContainer)) << "the stroke of the plus sign";
}

TEST_F(FloatingActionButtonTest, hover_adds_a_state_layer_and_raises_the_button_then_clears) {
  // The shadow's exact colour isn't spelled out; the resting one serves as the baseline for both
  // the darker hover shadow and the return to rest.
  const Color restingShadow = _host.pixel(kShadowX, kShadowY);
  _host.hover(kCentre);
  expectNear(inside(), blend(Color(kColors.onPrimaryContainer).withOpacity(0.08), kColors.primaryContainer),
             "hover layer");
  EXPECT_LT(_host.pixel(kShadowX, kShadowY).red(), restingShadow.red()) << "level 4 casts a deeper shadow";

  _host.hover(kAway);
  _host.advance(1s);  // the tooltip's wait and fade, if any, are over
  expectIdle();
  EXPECT_EQ(_host.pixel(kShadowX, kShadowY), restingShadow);
}

TEST_F(FloatingActionButtonTest, a_ripple_spreads_from_the_press_point_stays_inside_and_fades_after_release) {
  const Color cornerOutside = _host.pixel(729, 529);  // outside the rounded corner, at rest
  const Point pressAt{736, 536};
  _host.hover(pressAt);
  // Taken after the hover, so it already includes the hover layer and only the ripple can change
  // it. It lies 40 right and 40 down from the press, about 57 away.
  const Color farCorner = _host.pixel(776, 576);
  _host.pointerDown(pressAt);
  _host.advance(34ms);
  EXPECT_NE(_host.pixel(737, 537), Color(kColors.primaryContainer)) << "the ripple starts at the press point";
  EXPECT_EQ(_host.pixel(776, 576), farCorner) << "and has not reached the far corner yet";

  _host.advance(250ms);
  const Color hovered = blend(Color(kColors.onPrimaryContainer).withOpacity(0.08), kColors.primaryContainer);
  // The pointer still hovers, so 10 % goes over the container that already has its 8 % layer.
  const Color pressed = blend(Color(kColors.onPrimaryContainer).withOpacity(0.10), hovered);
  expectNear(_host.pixel(776, 576), pressed, "the ripple covers the container once spread");
  EXPECT_EQ(_host.pixel(729, 529), cornerOutside)
      << "the ripple is clipped to the rounded container, and pressed is back at the resting elevation";
  EXPECT_FALSE(_host.scheduler().animating()) << "a spread ripple held still needs no frames";

  _host.pointerUp(pressAt);
  EXPECT_EQ(_presses, 1);
  EXPECT_TRUE(_host.scheduler().animating()) << "the ripple fades out";
  // The pointer has to leave as well, or the hover layer would keep `inside()` from being exactly
  // primaryContainer.
  _host.hover(kAway);
  _host.advance(200ms);
  expectIdle();
}

TEST_F(FloatingActionButtonTest, a_tap_activates_once_and_leaves_nothing_behind) {
  _host.tap(kCentre);
  EXPECT_EQ(_presses, 1);
  _host.hover(kAway);
  _host.advance(1s);
  expectIdle();
}

TEST_F(FloatingActionButtonTest, keyboard_focus_shows_a_ring_and_enter_or_space_activates) {
  // The page's colour where the ring will appear: it proves the ring is absent now and is compared
  // again once focus is gone.
  const Color ring = _host.pixel(724, 556);
  EXPECT_NE(ring, Color(kColors.secondary));
  _host.key(KeyCode::tab);
  ASSERT_NE(_host.viewTree().focusedNode(), nullptr);
  // The ring is 3 wide, 2 outside the container: x 723–726 on the left edge, 786–789 on the right.
  for (const auto& [x, y] :
       {std::pair{724, 556}, std::pair{787, 556}, std::pair{756, 524}, std::pair{756, 587}}) {
    EXPECT_EQ(_host.pixel(x, y), Color(kColors.secondary)) << x << ", " << y;
  }
  // The container starts at 728 and the ring ends at 726, so pixel 727 lies in the gap.
  EXPECT_NE(_host.pixel(727, 556), Color(kColors.secondary)) << "a gap between ring and container";
  expectNear(inside(), blend(Color(kColors.onPrimaryContainer).withOpacity(0.10), kColors.primaryContainer),
             "focus layer");

  _host.key(KeyCode::enter);
  _host.key(KeyCode::space);
  EXPECT_EQ(_presses, 2);
  // Escape must leave the count at the 2 that enter and space produced.
  _host.key(KeyCode::escape);
  EXPECT_EQ(_presses, 2);

  _host.key(KeyCode::tab);  // the only focusable control: focus wraps onto it again
  _host.viewTree().setFocus(nullptr);
  _host.pump();
  EXPECT_EQ(_host.pixel(724, 556), ring) << "the ring goes with the focus";
}

// Counts into the caller's variable through a reference, which the const `build` may still change;
// that variable must outlive the page. The callback is set even though the button is disabled, so
// a count of 0 shows that `enabled` blocks it, not a missing handler.
class DisabledButtonPage final : public StatelessView {
 public:
  explicit DisabledButtonPage(int& presses) : _presses(presses) {}
  Child build(BuildContext&) const override {
    return PageLayout({.floatingActionButton = FloatingActionButton({.onPressed = [this] { ++_presses; },
                                                                     .tooltip = "Add",
                                                                     .child = Icon(Icons::add),
                                                                     .enabled = false})});
  }

 private:
  int& _presses;
};

TEST(DisabledFloatingActionButton, takes_no_input_and_shows_fixed_disabled_colours_without_shadow) {
  HeadlessHost host({800, 600});
  int presses = 0;
  runApplication(ApplicationShell(
      {.theme = AppTheme::fromSeed(testing::kTestSeed), .home = DisabledButtonPage(presses)}));
  host.pump();
  host.tap({756, 556});
  host.key(KeyCode::tab);
  host.key(KeyCode::enter);
  EXPECT_EQ(presses, 0);
  // Tab found nothing to focus, so the enter above had no button to activate.
  EXPECT_EQ(host.viewTree().focusedNode(), nullptr);

  expectNear(host.pixel(736, 540), blend(Color(kColors.onSurface).withOpacity(0.12), kColors.surface),
             "container");
  // The icon's 38 % goes over the container as drawn, hence the sampled pixel as the base.
  expectNear(host.pixel(756, 556), blend(Color(kColors.onSurface).withOpacity(0.38), host.pixel(736, 540)),
             "icon");
  EXPECT_EQ(host.pixel(756, 588), Color(kColors.surface)) << "no shadow";
}

}  // namespace
}  // namespace brisk
