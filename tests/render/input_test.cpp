// Pointer and keyboard input reach controls through hit testing, gestures and focus.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "render/column.h"
#include "render/fixed_size.h"
#include "render/press_area.h"
#include "render/view_tree.h"

namespace brisk {
namespace {

using namespace std::chrono_literals;

/// Two 100×50 buttons stacked at the top-left corner that log what happens to them.
class InputFixture : public testing::Test {
 protected:
  // Puts the first button at y 0 to 50 and the second at y 50 to 100, which is why the tests aim
  // at (50, 25) and (50, 75).
  void SetUp() override {
    host.viewTree().attach(
        Column({.crossAxisAlignment = CrossAxisAlignment::start}, {button("first"), button("second")}));
    host.pump();
  }

  // Captures the name by value because the callbacks run long after this call has returned. Press,
  // tap, long-press and focus entries share one log, so the tests check their order as well as
  // their presence.
  Child button(const std::string& name) {
    return PressArea(
        {
            .onTap = [this, name] { log.push_back(name + " tap"); },
            .onPressStart = [this, name](Point) { log.push_back(name + " start"); },
            .onPressEnd = [this, name] { log.push_back(name + " end"); },
            .onLongPress = [this, name] { log.push_back(name + " long"); },
            .onLongPressEnd = [this, name] { log.push_back(name + " long end"); },
            .onHover = [this, name](bool in) { hoverLog.push_back(name + (in ? " enter" : " exit")); },
            .onFocus = [this, name](bool in) { log.push_back(name + (in ? " focus" : " blur")); },
        },
        {.semanticLabel = name}, FixedSize(100, 50));
  }

  HeadlessHost host{{400, 300}};
  std::vector<std::string> log;
  std::vector<std::string> hoverLog;  // apart, since a press also moves the pointer over its target
};

using Log = std::vector<std::string>;

TEST_F(InputFixture, a_tap_activates_on_release_inside_its_target) {
  host.pointerDown({50, 25});
  EXPECT_EQ(log, (Log{"first start"})) << "nothing activates on the way down";
  // The release is 10 to the right and 5 below the press but still inside the first box, so a
  // small movement does not cost the tap. The end of the press is reported before the tap.
  host.pointerUp({60, 30});
  EXPECT_EQ(log, (Log{"first start", "first end", "first tap"}));
}

TEST_F(InputFixture, dragging_out_before_release_cancels_the_tap) {
  host.pointerDown({50, 25});
  host.pointerMove({50, 75});  // now over the second button
  // The press stays with the button it began on: the first gets its end, and the second never sees
  // a start although the release is over it.
  host.pointerUp({50, 75});
  EXPECT_EQ(log, (Log{"first start", "first end"})) << "neither button is tapped";
}

TEST_F(InputFixture, a_long_press_is_its_own_gesture_and_no_tap) {
  host.pointerDown({50, 25});
  // Stops 10 ms short of the timeout; the next advance of 20 ms lands 10 ms past it, so both sides
  // of the threshold are checked.
  host.advance(kLongPressTimeout - 10ms);
  EXPECT_EQ(log, (Log{"first start"}));
  host.advance(20ms);
  EXPECT_EQ(log, (Log{"first start", "first long"}));
  host.pointerUp({50, 25});
  EXPECT_EQ(log, (Log{"first start", "first long", "first end", "first long end"}));
}

TEST_F(InputFixture, hover_enters_and_exits_as_the_pointer_moves) {
  host.hover({50, 25});
  // Going straight from one button to the other must report the exit of the old one before the
  // enter of the new one.
  host.hover({50, 75});
  host.leave();
  EXPECT_EQ(hoverLog, (Log{"first enter", "first exit", "second enter", "second exit"}));
}

TEST_F(InputFixture, the_first_control_has_focus_at_once_and_shows_it_once_the_keyboard_is_used) {
  EXPECT_EQ(host.viewTree().focusedNode()->semanticLabel(), "first");
  EXPECT_TRUE(log.empty()) << "focus does not show before the keyboard is used";
  // One Enter does two things in order: it makes the existing focus visible, then activates the
  // focused button.
  host.key(KeyCode::enter);
  EXPECT_EQ(log, (Log{"first focus", "first tap"}));
  host.tap({50, 75});
  EXPECT_EQ(log, (Log{"first focus", "first tap", "first blur", "second start", "second end", "second tap"}))
      << "a pointer press hides focus; it stays where it was";
  EXPECT_EQ(host.viewTree().focusedNode()->semanticLabel(), "first");
}

TEST_F(InputFixture, tab_moves_focus_and_enter_or_space_activates_the_focused_control) {
  // This Tab logs three entries: focus first becomes visible on the first button, then leaves it,
  // then arrives at the second.
  host.key(KeyCode::tab);
  host.key(KeyCode::space);
  host.key(KeyCode::tab, /*shift=*/true);
  host.key(KeyCode::enter);
  EXPECT_EQ(log, (Log{"first focus", "first blur", "second focus", "second tap", "second blur", "first focus",
                      "first tap"}));
  host.key(KeyCode::tab, /*shift=*/true);
  EXPECT_EQ(host.viewTree().focusedNode()->semanticLabel(), "second") << "focus wraps around";
}

// Holding Tab walks through the controls; holding Space or Enter must not press a button again and again.
TEST_F(InputFixture, of_a_held_key_only_tab_repeats) {
  // Key events go straight to the tree so that repeat and release can be set on each one.
  ViewTree& tree = host.viewTree();
  for (const KeyCode key : {KeyCode::space, KeyCode::enter}) {
    tree.dispatchKey({.key = key});
    tree.dispatchKey({.key = key, .repeat = true});
    tree.dispatchKey({.key = key, .repeat = true});
    tree.dispatchKey({.key = key, .pressed = false});
  }
  tree.dispatchKey({.key = KeyCode::tab, .repeat = true});
  host.pump();
  // Six key-down events for Space and Enter give just two taps, one per initial press, while the
  // repeated Tab still moves focus.
  EXPECT_EQ(log, (Log{"first focus", "first tap", "first tap", "first blur", "second focus"}));
}

TEST_F(InputFixture, no_timer_is_left_behind_once_a_press_ends) {
  host.tap({50, 25});
  // A long-press wait still pending after the release would show up here as a deadline.
  EXPECT_FALSE(host.scheduler().nextTimerDeadline().has_value());
}

}  // namespace
}  // namespace brisk
