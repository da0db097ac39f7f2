// The semantics tree: what the toolkit derives from its nodes for screen readers, and the events it reports
// as the screen changes.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/find_state.h"
#include "core/stateful_view.h"
#include "host/headless/headless_host.h"
#include "render/column.h"
#include "render/fixed_size.h"
#include "render/press_area.h"
#include "render/semantics_view.h"
#include "render/stack.h"
#include "render/view_tree.h"

namespace brisk {
namespace {

using Kind = SemanticsEvent::Kind;

// A text as the semantics tree sees one, without laying out glyphs: a box with the text role and label.
Child label(const std::string& text) {
  // The fixed 100 by 20 size lets the tests work out positions as plain sums of rows.
  return Semantics({.role = SemanticRole::text, .label = text}, FixedSize(100, 20));
}

/// What the screen shows; the test changes it through setState.
struct Screen {
  std::string count = "0";
  // Puts a row between the count and the button, so the button's index goes from 2 to 3.
  bool extraLine = false;
  bool buttonEnabled = true;
};

class TestScreen final : public StatefulView {
 public:
  std::shared_ptr<StateBase> createState() const override;
};

class TestScreenState final : public State<TestScreen> {
 public:
  Child build(BuildContext&) override {
    std::vector<Child> rows{label("Count"), label(screen.count)};
    if (screen.extraLine) rows.push_back(label("Extra"));
    // With an empty semantic label the button takes its name from the text inside it, which is why
    // the tests find it as "Go".
    rows.push_back(PressArea({.onTap = [this] { ++taps; }},
                             {.semanticLabel = "", .enabled = screen.buttonEnabled}, label("Go")));
    return Column({.crossAxisAlignment = CrossAxisAlignment::start}, std::move(rows));
  }

  // The edit is captured by reference, which relies on setState running it before returning. The
  // semantics follow only once the host has pumped a frame.
  void change(const std::function<void(Screen&)>& edit) {
    setState([&] { edit(screen); });
  }

  Screen screen;
  // Kept out of Screen and raised without setState, since a tap changes nothing that build reads.
  int taps = 0;
};

std::shared_ptr<StateBase> TestScreen::createState() const {
  return std::make_shared<TestScreenState>();
}

// Nodes list their children by id, so each one is looked up in the snapshot. A bad index throws
// std::out_of_range from at().
const SemanticsNode& child(const SemanticsSnapshot& tree, const SemanticsNode& node, std::size_t index) {
  return *tree.find(node.children.at(index));
}

// Returns the first match in node order, or nullptr. The pointer leads into the snapshot, so use
// it before the tree changes.
const SemanticsNode* named(const SemanticsSnapshot& tree, const std::string& name) {
  for (const SemanticsNode& node : tree.nodes())
    if (node.name == name) return &node;
  return nullptr;
}

TEST(SemanticsTree, roles_names_and_states_follow_the_nodes_in_reading_order) {
  HeadlessHost host({400, 300});
  host.viewTree().setTitle("Window");
  host.viewTree().attach(Column(
      {.crossAxisAlignment = CrossAxisAlignment::start},
      {
          Semantics({.role = SemanticRole::heading}, label("Title")),
          label("Plain"),
          PressArea({.onTap = [] {}}, {.semanticLabel = "Labelled"}, label("hidden inside")),
          PressArea({.onTap = [] {}}, {.semanticLabel = ""}, Column({}, {label("Named"), label("by texts")})),
          PressArea({.onTap = [] {}}, {.semanticLabel = "Off", .enabled = false}, label("")),
          Semantics({.role = SemanticRole::image}, label("decoration, left out")),
          Semantics({.role = SemanticRole::image, .label = "Logo"}, label("")),
      }));
  const SemanticsSnapshot& tree = host.semantics();

  struct Expected {
    SemanticRole role;
    const char* name;
    bool focusable;
    bool enabled;
    bool pressable;
    Rect bounds;
  };
  // Seven children go in and six nodes come out: the image without a label of its own gets no node
  // but still takes up y 120 to 140, which puts the logo at 140. The button named by two texts
  // joins them with a space and is 40 high, the sum of its two rows.
  const std::vector<Expected> expected{
      {SemanticRole::heading, "Title", false, true, false, {0, 0, 100, 20}},
      {SemanticRole::text, "Plain", false, true, false, {0, 20, 100, 20}},
      {SemanticRole::button, "Labelled", true, true, true, {0, 40, 100, 20}},
      {SemanticRole::button, "Named by texts", true, true, true, {0, 60, 100, 40}},
      {SemanticRole::button, "Off", false, false, false, {0, 100, 100, 20}},
      {SemanticRole::image, "Logo", false, true, false, {0, 140, 100, 20}},
  };
  const SemanticsNode& window = tree.root();
  EXPECT_EQ(window.role, SemanticRole::window);
  EXPECT_EQ(window.name, "Window");
  EXPECT_EQ(window.bounds, (Rect{0, 0, 400, 300}));
  // Stops here on a mismatch, since the loop below would index past the children if there were
  // fewer than expected.
  ASSERT_EQ(window.children.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const SemanticsNode& node = child(tree, window, i);
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(node.role, expected[i].role);
    EXPECT_EQ(node.name, expected[i].name);
    EXPECT_EQ(node.focusable, expected[i].focusable);
    EXPECT_EQ(node.enabled, expected[i].enabled);
    EXPECT_EQ(node.pressable, expected[i].pressable);
    EXPECT_EQ(node.bounds, expected[i].bounds) << "window coordinates, logical pixels";
    EXPECT_TRUE(node.children.empty()) << "a button or heading takes in what is below it";
    EXPECT_EQ(node.parent, window.id);
  }
}

// The lower label is given first, so an order taken from the list or from painting would fail;
// only sorting by position puts the one at top 0 before the one at top 100.
TEST(SemanticsTree, siblings_come_top_to_bottom_whatever_their_paint_order) {
  HeadlessHost host({400, 300});
  // An overlay painted after the page, above it on screen, as an app bar is.
  host.viewTree().attach(Stack(
      {Pinned({.left = 0, .top = 100}, label("lower")), Pinned({.left = 0, .top = 0}, label("upper"))}));
  const SemanticsSnapshot& tree = host.semantics();
  ASSERT_EQ(tree.root().children.size(), 2u);
  EXPECT_EQ(child(tree, tree.root(), 0).name, "upper");
  EXPECT_EQ(child(tree, tree.root(), 1).name, "lower");
}

class SemanticsEvents : public testing::Test {
 protected:
  // Reads the tree once so that later changes have a baseline to be compared with. The check is an
  // EXPECT because the ASSERT macros return from the function, which a constructor does not allow.
  SemanticsEvents() {
    host.viewTree().attach(TestScreen());
    host.semantics();
    EXPECT_TRUE(host.takeSemanticsEvents().empty()) << "the first tree comes whole, without events";
  }

  TestScreenState& state() { return *findState<TestScreenState>(*host.viewTree().rootElement()); }
  // A missing name is recorded as a failure and gives 0, so the test runs on instead of
  // dereferencing null.
  SemanticsId idOf(const std::string& name) {
    const SemanticsNode* node = named(host.semantics(), name);
    EXPECT_NE(node, nullptr) << name;
    return node ? node->id : 0;
  }
  // The order matters: the edit marks the state, the pump brings the tree up to date, and only
  // then are the events collected. Taking them empties the queue, so each call returns just what
  // its own edit caused.
  std::vector<SemanticsEvent> after(const std::function<void(Screen&)>& edit) {
    state().change(edit);
    host.pump();
    return host.takeSemanticsEvents();
  }

  HeadlessHost host{{400, 300}};
};

TEST_F(SemanticsEvents, a_text_change_is_a_name_change_of_the_same_node) {
  // Fetched before the edit, because afterwards no node is named "0" any more.
  const SemanticsId count = idOf("0");
  EXPECT_EQ(after([](Screen& s) { s.count = "1"; }),
            (std::vector<SemanticsEvent>{{.kind = Kind::nameChanged, .node = count, .oldName = "0"}}));
  // Finding the new name under the old id shows that the node was kept rather than replaced.
  EXPECT_EQ(host.semantics().find(count)->name, "1");
}

TEST_F(SemanticsEvents, children_that_come_and_go_are_reported_with_their_place) {
  const std::vector<SemanticsEvent> added = after([](Screen& s) { s.extraLine = true; });
  // The id has to be read while the line is on screen; the removal event further down is checked
  // against it.
  const SemanticsId extra = idOf("Extra");
  const SemanticsId window = host.semantics().root().id;
  ASSERT_FALSE(added.empty());
  EXPECT_EQ(added.front(),
            (SemanticsEvent{.kind = Kind::childAdded, .node = extra, .parent = window, .index = 2}));
  // The new row pushes the button from y 40 to y 60, so bounds changes may follow the addition,
  // but no other kind of event may.
  for (const SemanticsEvent& event : added)
    EXPECT_TRUE(event.kind == Kind::childAdded || event.kind == Kind::boundsChanged)
        << "the button moved down";

  const std::vector<SemanticsEvent> removed = after([](Screen& s) { s.extraLine = false; });
  ASSERT_FALSE(removed.empty());
  // The index is the place the node had before it went, which is 2 again.
  EXPECT_EQ(removed.front(),
            (SemanticsEvent{.kind = Kind::childRemoved, .node = extra, .parent = window, .index = 2}));
  EXPECT_EQ(named(host.semantics(), "Extra"), nullptr);
}

TEST_F(SemanticsEvents, focus_shows_while_the_window_is_active_as_a_state_change_and_a_focus_event) {
  const SemanticsId button = idOf("Go");
  const SemanticsId window = host.semantics().root().id;
  EXPECT_FALSE(host.semantics().find(button)->focused) << "it has focus, in a window that is not active";
  host.viewTree().setWindowActive(true);
  host.pump();
  // Lists are compared whole, so order counts: the window's state comes first, then the button's
  // state, and the focus event last.
  EXPECT_EQ(host.takeSemanticsEvents(),
            (std::vector<SemanticsEvent>{
                {.kind = Kind::stateChanged, .node = window, .state = SemanticState::active, .value = true},
                {.kind = Kind::stateChanged, .node = button, .state = SemanticState::focused, .value = true},
                {.kind = Kind::focusMoved, .node = button}}));
  EXPECT_TRUE(host.semantics().find(button)->focused);

  host.viewTree().setWindowActive(false);
  host.pump();
  // Deactivating the window gives the two state changes alone; a focusMoved here would fail the
  // comparison.
  EXPECT_EQ(host.takeSemanticsEvents(),
            (std::vector<SemanticsEvent>{
                {.kind = Kind::stateChanged, .node = window, .state = SemanticState::active, .value = false},
                {.kind = Kind::stateChanged, .node = button, .state = SemanticState::focused, .value = false}}));
}

TEST_F(SemanticsEvents, disabling_a_button_is_a_state_change) {
  const SemanticsId button = idOf("Go");
  // Exactly one event is allowed, so a button that loses its enabled state must keep its node,
  // name and bounds.
  EXPECT_EQ(
      after([](Screen& s) { s.buttonEnabled = false; }),
      (std::vector<SemanticsEvent>{
          {.kind = Kind::stateChanged, .node = button, .state = SemanticState::enabled, .value = false}}));
}

TEST_F(SemanticsEvents, frames_that_change_nothing_on_it_report_nothing) {
  host.hover({50, 70});  // over the button: a hover repaints but changes no semantics
  // The point (500, 500) lies outside the 400 by 300 window, so this press meets no node.
  host.pointerDown({500, 500});
  host.pointerUp({500, 500});
  EXPECT_TRUE(host.takeSemanticsEvents().empty());
}

TEST_F(SemanticsEvents, a_press_action_runs_the_tap_once_and_only_for_nodes_that_offer_it) {
  const SemanticsId button = idOf("Go");
  EXPECT_TRUE(host.viewTree().performAction(button, SemanticAction::press));
  EXPECT_EQ(state().taps, 1);
  EXPECT_FALSE(host.viewTree().performAction(idOf("Count"), SemanticAction::press)) << "a text has no press";
  EXPECT_FALSE(host.viewTree().performAction(987654321, SemanticAction::press)) << "no such node";
  // The returned events are not needed; the call is made for its rebuild and pump, after which the
  // button is disabled.
  after([](Screen& s) { s.buttonEnabled = false; });
  EXPECT_FALSE(host.viewTree().performAction(button, SemanticAction::press)) << "disabled";
  // Still one: none of the three refused actions reached the tap handler.
  EXPECT_EQ(state().taps, 1);
}

TEST_F(SemanticsEvents, focus_can_be_given_to_focusable_nodes_only) {
  // A node reports focus only while its window is active, so without this the last check could not
  // hold.
  host.viewTree().setWindowActive(true);
  EXPECT_FALSE(host.viewTree().focusNode(idOf("Count")));
  EXPECT_TRUE(host.viewTree().focusNode(idOf("Go")));
  host.pump();
  EXPECT_TRUE(named(host.semantics(), "Go")->focused);
}

TEST(SemanticsTree, off_by_default_and_gone_when_switched_off) {
  HeadlessHost host({400, 300});
  host.viewTree().attach(label("text"));
  host.pump();
  EXPECT_FALSE(host.viewTree().semanticsEnabled());
  EXPECT_EQ(host.viewTree().semantics(), nullptr);
  // The result is ignored; the call is there so that a tree exists before semantics are switched
  // off.
  host.semantics();
  host.viewTree().disableSemantics();
  EXPECT_EQ(host.viewTree().semantics(), nullptr);
}

}  // namespace
}  // namespace brisk
