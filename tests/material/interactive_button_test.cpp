// The behaviour every Material button shares, on a button that is not the floating action button: another
// size, shape, elevation and colours, with the same state layers, ripple, focus ring and activation.

#include "material/interactive_button.h"

#include <gtest/gtest.h>

#include "host/headless/headless_host.h"
#include "material/application_shell.h"
#include "material/icon.h"
#include "render/align.h"
#include "tests/material/button_page.h"
#include "tests/material/pixels.h"

namespace brisk {
namespace {

using namespace std::chrono_literals;
using testing::blend;
using testing::nearColor;

// Expected colours come from the same seed as the theme the fixture installs, so the two must
// change together. This line has to stay above the next two, which read it while the file's
// constants are initialised in order.
const color::ColorScheme kColors = AppTheme::fromSeed(testing::kTestSeed).colorScheme;
const Color kContainer{kColors.tertiary};
const Color kContent{kColors.onTertiary};

/// A 120 × 40 pill in tertiary, centred in a 400 × 300 window: its box is (140, 130)–(260, 170).
class InteractiveButtonTest : public ::testing::Test {
 protected:
  // The pill's centre lies under the icon, so tests point here but read pixels at kInsideX. kAway
  // is outside the pill and ends a hover.
  static constexpr Point kCentre{200, 150};
  static constexpr Point kAway{20, 20};
  // Inside the pill, clear of the icon.
  static constexpr int kInsideX = 150;
  static constexpr int kInsideY = 150;

  // The members are initialised before this body runs, so the callback can count into _presses
  // although it is declared further down.
  InteractiveButtonTest() {
    runApplication(ApplicationShell({.theme = AppTheme::fromSeed(testing::kTestSeed),
                                     .home = Center(InteractiveButton({.onPressed = [this] { ++_presses; },
                                                                       .semanticLabel = "Go",
                                                                       .minimumSize = {120, 40},
                                                                       .cornerRadius = 20,
                                                                       .restingElevation = 1,
                                                                       .hoveredElevation = 2,
                                                                       .containerColor = kContainer,
                                                                       .contentColor = kContent,
                                                                       .child = Icon(Icons::add)}))}));
    // Draws the first frame, so that a test can read pixels before it sends any input.
    _host.pump();
  }

  Color inside() const { return _host.pixel(kInsideX, kInsideY); }

  HeadlessHost _host{{400, 300}};
  int _presses = 0;
};

TEST_F(InteractiveButtonTest, hover_and_focus_show_their_state_layers_in_the_buttons_own_content_colour) {
  EXPECT_EQ(inside(), kContainer);
  _host.hover(kCentre);
  EXPECT_TRUE(nearColor(inside(), blend(kContent.withOpacity(0.08), kContainer)));
  // The pointer leaves before the focus check, so that the focus layer is measured alone and not
  // on top of the hover layer.
  _host.hover(kAway);
  _host.pump();
  EXPECT_EQ(inside(), kContainer);

  _host.key(KeyCode::tab);
  EXPECT_TRUE(nearColor(inside(), blend(kContent.withOpacity(0.10), kContainer)));
  // The ring follows the pill, 2 outside it and 3 wide: x 135–138 at the left end, round at the corner.
  EXPECT_EQ(_host.pixel(136, 150), Color(kColors.secondary));
  // The ring's outer box starts at (135, 125), so a square ring would cover this point; only the
  // rounding leaves it out.
  EXPECT_NE(_host.pixel(136, 128), Color(kColors.secondary)) << "the ring is rounded with the pill";
  EXPECT_NE(_host.pixel(139, 150), Color(kColors.secondary)) << "a gap between ring and container";
  _host.key(KeyCode::enter);
  EXPECT_EQ(_presses, 1);
}

TEST_F(InteractiveButtonTest, a_press_ripples_inside_the_pill_and_activates_on_release) {
  // This point is in the pill's box but outside its shape: it lies about 27 from the corner's
  // centre at (160, 150), and the radius is 20. It is read before the press to have something to
  // compare with.
  const Color outsideCorner = _host.pixel(141, 131);
  _host.hover({150, 150});
  _host.pointerDown({150, 150});
  _host.advance(300ms);
  const Color hovered = blend(kContent.withOpacity(0.08), kContainer);
  // With motion the layers stack: 10% of the content colour over a container that already carries
  // the 8% hover layer. The point is 100 pixels from the press, so it shows this only once the
  // ripple has arrived.
  EXPECT_TRUE(nearColor(_host.pixel(250, 150), blend(kContent.withOpacity(0.10), hovered)))
      << "the ripple has spread to the far end";
  EXPECT_EQ(_host.pixel(141, 131), outsideCorner) << "and stays inside the rounded shape";
  EXPECT_EQ(_presses, 0);
  _host.pointerUp({150, 150});
  EXPECT_EQ(_presses, 1);
  _host.hover(kAway);
  // Gives the ripple and the hover layer time to fade, after which the scheduler must be idle
  // again.
  _host.advance(1s);
  EXPECT_EQ(inside(), kContainer);
  EXPECT_FALSE(_host.scheduler().animating());
}

TEST_F(InteractiveButtonTest, without_motion_a_press_shows_the_pressed_layer_at_once_and_nothing_animates) {
  _host.setPlatformSettings({.reduceMotion = true});
  _host.hover({150, 150});
  // Counted after the hover, so that only the frames of the press and the release are in the
  // difference.
  const int frames = _host.frameCount();
  _host.pointerDown({150, 150});
  _host.pump();
  // Here the pressed layer replaces the hover layer: 10% goes straight onto the container, unlike
  // the stacked colours of a press with motion.
  const Color pressed = blend(kContent.withOpacity(0.10), kContainer);
  EXPECT_TRUE(nearColor(_host.pixel(250, 150), pressed)) << "the whole pill, with no ripple to spread";
  EXPECT_TRUE(nearColor(inside(), pressed));
  EXPECT_FALSE(_host.scheduler().animating());
  _host.pointerUp({150, 150});
  _host.pump();
  EXPECT_EQ(_presses, 1);
  EXPECT_TRUE(nearColor(inside(), blend(kContent.withOpacity(0.08), kContainer))) << "hovered again at once";
  EXPECT_FALSE(_host.scheduler().animating());
  EXPECT_EQ(_host.frameCount(), frames + 2) << "one frame for the press, one for the release";
}

}  // namespace
}  // namespace brisk
