// What a screen reader learns of the counter application: its real code, compiled in, in the headless host.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "host/app_entry.h"
#include "host/headless/headless_host.h"
#include "testing/counter_app.h"

namespace brisk {
namespace {

// Starts the real application in an 800 × 600 headless window and checks the semantics tree and
// events it yields, once at each of two pixel ratios. The fixture's accessors ask the host for its
// tree on each call and pick nodes by their position under the window. Tests that follow a change
// first take the pending events, then act, pump the host and take the events again.
constexpr const char* kMessage = "You have pushed the button this many times:";

// `at` throws std::out_of_range when the window has too few children.
const SemanticsNode& childAt(const SemanticsSnapshot& tree, std::size_t index) {
  return *tree.find(tree.root().children.at(index));
}

class CounterSemanticsTest : public ::testing::TestWithParam<double> {
 protected:
  // The `host` member is constructed before this body runs, although it is declared last, so
  // app::main() starts with a host in place.
  CounterSemanticsTest() {
    app::main();
    host.semantics();
  }

  const SemanticsSnapshot& tree() { return host.semantics(); }
  // Positions 2 and 3 follow the order of the `expected` table in the first test; a node added
  // before them shifts both.
  const SemanticsNode& count() { return childAt(tree(), 2); }
  const SemanticsNode& button() { return childAt(tree(), 3); }
  std::int64_t pressCount() { return testing::CounterScreen(host.viewTree()).pressCount(); }

  HeadlessHost host{{800, 600}, GetParam()};
};

TEST_P(CounterSemanticsTest, the_window_holds_the_title_the_two_texts_and_the_button_at_their_places) {
  struct Expected {
    SemanticRole role;
    std::string name;
  };
  const std::vector<Expected> expected{
      {SemanticRole::heading, "Brisk Demo Home Page"},
      {SemanticRole::text, kMessage},
      {SemanticRole::text, "0"},
      {SemanticRole::button, "Increment"},
  };
  const SemanticsNode& window = tree().root();
  EXPECT_EQ(window.role, SemanticRole::window);
  EXPECT_EQ(window.name, "Brisk Demo");
  EXPECT_EQ(window.bounds, (Rect{0, 0, 800, 600}));
  // Fatal, so that the loop never asks for a child that is not there.
  ASSERT_EQ(window.children.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(childAt(tree(), i).role, expected[i].role) << expected[i].name;
    EXPECT_EQ(childAt(tree(), i).name, expected[i].name);
  }
  EXPECT_DOUBLE_EQ(tree().devicePixelRatio(), GetParam());

  // Logical pixels, whatever the ratio: the button's 56 × 56 box sits 16 from the bottom-right corner.
  EXPECT_EQ(button().bounds, (Rect{800 - 72, 600 - 72, 56, 56}));
  EXPECT_TRUE(button().focusable && button().enabled && button().pressable && button().showing);
  // False only because the window is inactive; the last test activates it and sees the focus.
  EXPECT_FALSE(button().focused);
  const Rect heading = childAt(tree(), 0).bounds;
  EXPECT_GE(heading.y, 0);
  EXPECT_LE(heading.bottom(), 64) << "the title lies in the app bar";
  EXPECT_NEAR(count().bounds.center().x, 400, 0.5) << "the count is centred";
}

TEST_P(CounterSemanticsTest, the_title_is_a_first_level_heading_and_the_count_a_polite_live_region) {
  EXPECT_EQ(childAt(tree(), 0).traits, (SemanticTraits{.headingLevel = 1}));
  EXPECT_EQ(count().traits, (SemanticTraits{.live = LiveRegion::polite})) << "heard after each press";
  EXPECT_EQ(childAt(tree(), 1).traits, SemanticTraits{}) << "the message does not change";
  EXPECT_EQ(button().traits, SemanticTraits{});
}

TEST_P(CounterSemanticsTest, each_press_action_counts_once_and_the_count_reports_its_new_text) {
  // The id is kept by value, to match events and find the same node after the text has changed.
  const SemanticsId countId = count().id;
  // Takes what starting up has queued, so that the first search below sees the first press alone.
  host.takeSemanticsEvents();
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(host.viewTree().performAction(button().id, SemanticAction::press));
    EXPECT_EQ(pressCount(), i) << "one action, one call of _incrementCounter";
    host.pump();
    const std::vector<SemanticsEvent> events = host.takeSemanticsEvents();
    const auto text = std::find_if(events.begin(), events.end(), [&](const SemanticsEvent& e) {
      return e.kind == SemanticsEvent::Kind::nameChanged && e.node == countId;
    });
    // Fatal, since `text` is dereferenced next.
    ASSERT_NE(text, events.end()) << "press " << i;
    // The old name trails the press by one: "0" at the first, "2" at the third.
    EXPECT_EQ(text->oldName, std::to_string(i - 1));
  }
  EXPECT_EQ(tree().find(countId)->name, "3");
}

TEST_P(CounterSemanticsTest, the_button_has_focus_from_the_start_which_shows_while_the_window_is_active) {
  EXPECT_FALSE(button().focused) << "the window is not active yet";
  host.takeSemanticsEvents();
  host.viewTree().setWindowActive(true);
  host.pump();
  EXPECT_TRUE(button().focused);
  const std::vector<SemanticsEvent> events = host.takeSemanticsEvents();
  EXPECT_NE(std::find(events.begin(), events.end(),
                      SemanticsEvent{.kind = SemanticsEvent::Kind::focusMoved, .node = button().id}),
            events.end());

  // No Tab comes first: the key reaches the button through its initial focus.
  host.key(KeyCode::space);
  EXPECT_EQ(pressCount(), 1) << "Space works at once";
  host.viewTree().setWindowActive(false);
  host.pump();
  EXPECT_FALSE(button().focused);
}

INSTANTIATE_TEST_SUITE_P(PixelRatios, CounterSemanticsTest, ::testing::Values(1.0, 2.0),
                         [](const ::testing::TestParamInfo<double>& ratio) {
                           // GoogleTest allows no dot in a test name, and std::to_string(1.0)
                           // gives "1.000000"; the cast gives "ratio1" and "ratio2". Adding 1.5
                           // would yield "ratio1" again, and names must be unique.
                           return "ratio" + std::to_string(static_cast<int>(ratio.param));
                         });

}  // namespace
}  // namespace brisk
