/*
 * Exercises rebuild scheduling, state lifetime and inherited data by driving a mounted tree one
 * frame at a time. A typical test mounts a root on a Harness, reaches the live state object
 * through its element, changes it with setState or show, then calls frame() to run the queued
 * builds. Builds leave their traces in gLog, which the Harness points at its own log, so two live
 * Harnesses would mix up their entries. Those entries pile up across frames until a test clears
 * them, which is why some expectations count earlier builds too.
 */
#include <gtest/gtest.h>

#include <map>

#include "test_views.h"

namespace brisk::testing {
namespace {

/// A counter whose state the tests reach through the element.
class Counter final : public StatefulView {
 public:
  explicit Counter(Child content = {}, Key key = {}) : StatefulView(key), child(std::move(content)) {}
  std::shared_ptr<StateBase> createState() const override;
  Child child;
};

// The flags choose how the next build misbehaves. Tests set them through setState, after a first
// build that succeeded.
class CounterState final : public State<Counter> {
 public:
  Child build(BuildContext&) override {
    // Logged before the throw below, so a failing build still leaves its "counter=N" entry.
    if (gLog) gLog->entries.push_back("counter=" + std::to_string(value));
    if (throwOnBuild) throw std::runtime_error("the count is cursed");
    if (changeStateInBuild) setState([] {});
    return view().child;
  }
  void dispose() override { disposed = true; }

  int value = 0;
  bool disposed = false;
  bool throwOnBuild = false;
  bool changeStateInBuild = false;
};

std::shared_ptr<StateBase> Counter::createState() const {
  return std::make_shared<CounterState>();
}

// The element must belong to a Counter: an element of another class throws std::bad_cast, but the
// cast from StateBase to CounterState is unchecked.
CounterState& stateOf(Element* element) {
  return static_cast<CounterState&>(dynamic_cast<StatefulViewElement&>(*element).state());
}

/// Rebuilds its child list from a plain value, so tests can change the tree's shape.
class Switcher final : public StatefulView {
 public:
  std::shared_ptr<StateBase> createState() const override;
};

class SwitcherState final : public State<Switcher> {
 public:
  Child build(BuildContext&) override { return content; }
  // The new child is stored inside the change, so the element is marked for rebuild, but the tree
  // keeps its old shape until the next frame.
  void show(Child next) {
    setState([&] { content = std::move(next); });
  }
  Child content;
};

std::shared_ptr<StateBase> Switcher::createState() const {
  return std::make_shared<SwitcherState>();
}

TEST(StateTest, several_changes_before_a_frame_give_one_rebuild_showing_their_total) {
  Harness h;
  h.mount(Counter());
  CounterState& state = stateOf(h.root.get());
  // Drops the "counter=0" that mounting logged.
  h.log.entries.clear();

  for (int i = 0; i < 3; ++i) state.setState([&] { ++state.value; });

  EXPECT_EQ(state.value, 3) << "the change runs at once";
  EXPECT_TRUE(h.log.entries.empty()) << "nothing is rebuilt before the frame";
  // The total includes mounting, so the first build asks for no frame and three changes share one
  // request.
  EXPECT_EQ(h.framesRequested, 1);
  h.frame();
  EXPECT_EQ(h.log.entries, std::vector<std::string>{"counter=3"});
  h.frame();
  // The log was not cleared, so the one entry is still "counter=3" from the frame before.
  EXPECT_EQ(h.log.entries.size(), 1u) << "a frame with nothing dirty builds nothing";
}

TEST(StateTest, state_survives_when_the_parent_rebuilds_with_the_same_type_and_key) {
  Harness h;
  h.mount(Switcher());
  auto& switcher = static_cast<SwitcherState&>(dynamic_cast<StatefulViewElement&>(*h.root).state());
  switcher.show(Counter(Probe("a")));
  h.frame();
  CounterState* before = &stateOf(h.find<Counter>());
  // Written without setState on purpose: the rebuild below can then come only from the parent.
  before->value = 41;

  switcher.show(Counter(Probe("b")));
  h.frame();

  EXPECT_EQ(&stateOf(h.find<Counter>()), before);
  EXPECT_EQ(before->value, 41);
  // The whole log reads "counter=0", "a", "counter=41", "b".
  EXPECT_EQ(h.log.entries.back(), "b") << "the kept state builds with the new configuration";
}

TEST(StateTest, a_different_key_replaces_the_state_and_disposes_the_old) {
  Harness h;
  h.mount(Switcher());
  auto& switcher = static_cast<SwitcherState&>(dynamic_cast<StatefulViewElement&>(*h.root).state());
  switcher.show(Counter({}, Key("first")));
  h.frame();
  // Shared ownership keeps the old state readable after its element is gone, and keeps its address
  // from being reused by the new state, which the comparison below relies on.
  auto old = dynamic_cast<StatefulViewElement&>(*h.find<Counter>()).sharedState();

  switcher.show(Counter({}, Key("second")));
  h.frame();

  EXPECT_NE(&stateOf(h.find<Counter>()), old.get());
  EXPECT_TRUE(static_cast<CounterState&>(*old).disposed);
  EXPECT_FALSE(old->mounted());
}

TEST(StateTest, an_element_dirty_itself_that_its_parent_rebuilds_in_the_same_frame_builds_once) {
  // Both orders are tried because the dirty elements may be queued child first or parent first.
  for (const bool parentFirst : {true, false}) {
    SCOPED_TRACE(parentFirst ? "parent changed first" : "child changed first");
    Harness h;
    h.mount(Switcher());
    auto& switcher = static_cast<SwitcherState&>(dynamic_cast<StatefulViewElement&>(*h.root).state());
    switcher.show(Counter(Probe("a")));
    h.frame();
    CounterState& counter = stateOf(h.find<Counter>());
    std::map<const Element*, int> builds;
    // Installed after the first frame, so only the builds of the contested frame are counted.
    h.queue.setBuildObserver([&](const Element& element) { ++builds[&element]; });

    if (parentFirst) switcher.show(Counter(Probe("b")));
    counter.setState([&] { counter.value = 1; });
    if (!parentFirst) switcher.show(Counter(Probe("b")));
    h.frame();

    EXPECT_EQ(builds.size(), 3u) << "the switcher, the counter and its probe";
    for (const auto& [element, count] : builds) EXPECT_EQ(count, 1) << viewTypeName(element->view());
    EXPECT_EQ(h.log.count("counter=1"), 1);
    EXPECT_FALSE(h.queue.hasDirtyElements());
    h.frame();
    EXPECT_EQ(h.log.count("counter=1"), 1) << "nothing was left over for a later frame";
  }
}

// A single object at namespace scope, so each frame describes the very same view rather than an
// equal copy.
constexpr Probe kConstantProbe("constant");

TEST(StateTest, a_constant_child_is_not_rebuilt_but_a_temporary_one_is) {
  Harness h;
  h.mount(Switcher());
  auto& switcher = static_cast<SwitcherState&>(dynamic_cast<StatefulViewElement&>(*h.root).state());
  for (int frame = 0; frame < 3; ++frame) {
    // Every frame describes both children afresh, as a build does.
    switcher.show(Wrapper(Child(Wrapper(Child::constant(kConstantProbe)))));
    h.frame();
  }
  switcher.show(Wrapper(Child(Wrapper(Probe("temporary")))));
  h.frame();
  switcher.show(Wrapper(Child(Wrapper(Probe("temporary")))));
  h.frame();

  EXPECT_EQ(h.log.count("constant"), 1);
  EXPECT_EQ(h.log.count("temporary"), 2);
}

constexpr SharedReader kReader("reader");
// Chain keeps the address of kReader, which a constexpr object can do only because kReader has
// static storage.
constexpr Chain kBystander("bystander", kReader);

TEST(StateTest, an_inherited_change_rebuilds_exactly_its_dependents) {
  Harness h;
  h.mount(Switcher());
  auto& switcher = static_cast<SwitcherState&>(dynamic_cast<StatefulViewElement&>(*h.root).state());
  switcher.show(Shared(1, Child::constant(kBystander)));
  h.frame();
  h.log.entries.clear();

  switcher.show(Shared(2, Child::constant(kBystander)));
  h.frame();
  // The reader sits below the bystander, so its entry without a "bystander" one shows that the
  // change reached it directly.
  EXPECT_EQ(h.log.entries, std::vector<std::string>{"reader=2"})
      << "the bystander between them is not rebuilt";

  switcher.show(Shared(2, Child::constant(kBystander)));
  h.frame();
  // Still the "reader=2" of the previous frame; a rebuild would have made it two.
  EXPECT_EQ(h.log.entries.size(), 1u) << "equal data rebuilds nobody";
}

/// Other inherited data: to stand between a reader and the data it reads, and to compare with Shared by
/// mistake.
class Other final : public InheritedData<Other, int> {
 public:
  using InheritedData::InheritedData;
};

TEST(StateTest, inherited_data_falls_back_where_none_is_above_and_the_nearest_of_its_kind_wins) {
  Harness h;
  h.mount(Switcher());
  auto& switcher = static_cast<SwitcherState&>(dynamic_cast<StatefulViewElement&>(*h.root).state());
  switcher.show(Wrapper(SharedReader("alone")));
  h.frame();
  switcher.show(Shared(1, Wrapper(Shared(2, SharedReader("inner")))));
  h.frame();
  // The lookup must pass Other(5) and Other(4), though both carry an int as Shared does, and stop
  // at Shared(3).
  switcher.show(Shared(3, Wrapper(Other(4, Wrapper(Other(5, SharedReader("past others")))))));
  h.frame();
  EXPECT_EQ(h.log.entries, (std::vector<std::string>{"alone=-1", "inner=2", "past others=3"}));
}

TEST(StateTest, a_build_that_throws_is_reported_and_shown_as_an_error_and_later_frames_work) {
  Harness h;
  // Set before the failure, since the failing build takes its replacement child from here.
  h.queue.setErrorViewFactory([](const std::string&) { return Child(Probe("error-box")); });
  h.mount(Counter());
  CounterState& state = stateOf(h.root.get());

  ::testing::internal::CaptureStderr();
  state.setState([&] { state.throwOnBuild = true; });
  h.frame();
  const std::string stderrText = ::testing::internal::GetCapturedStderr();

  EXPECT_NE(stderrText.find("brisk::testing::(anonymous namespace)::Counter"), std::string::npos)
      << stderrText;
  EXPECT_NE(stderrText.find("the count is cursed"), std::string::npos) << stderrText;
  EXPECT_EQ(std::count(stderrText.begin(), stderrText.end(), '\n'), 1) << "one line per failed build";
  EXPECT_EQ(h.log.count("error-box"), 1);

  // The same state object is used again: a failed build neither disposes nor replaces it. The log
  // ends "counter=0", "error-box", "counter=7".
  state.setState([&] { state.throwOnBuild = false, state.value = 7; });
  h.frame();
  EXPECT_EQ(h.log.entries.back(), "counter=7");
}

using StateDeathTest = ::testing::Test;

TEST(StateDeathTest, changing_a_disposed_state_fails_with_a_hint) {
  // Declared outside the block so that it outlives the Harness, whose destructor unmounts the
  // root.
  std::shared_ptr<StateBase> kept;
  {
    Harness h;
    h.mount(Counter());
    kept = dynamic_cast<StatefulViewElement&>(*h.root).sharedState();
  }
  // The pattern is a regular expression, hence the escaped parentheses.
  EXPECT_DEATH(kept->setState([] {}), "left the tree. Check mounted\\(\\) first");
}

TEST(StateDeathTest, changing_state_during_a_build_fails_with_a_hint) {
  Harness h;
  h.mount(Counter());
  CounterState& state = stateOf(h.root.get());
  state.setState([&] { state.changeStateInBuild = true; });
  // EXPECT_DEATH runs the frame in a child process, so here the counter stays dirty and unbuilt.
  // Unlike the exception above, this mistake ends the process instead of showing an error view.
  EXPECT_DEATH(h.frame(), "during a build");
}

TEST(StateDeathTest, comparing_inherited_data_of_another_type_fails_with_a_hint) {
  const Shared shared(1, {});
  // Holds the same 1 as `shared`, so only the type can set the two apart.
  const Other other(1, {});
  EXPECT_FALSE(shared.differsFrom(Shared(1, {})));
  EXPECT_TRUE(shared.differsFrom(Shared(2, {})));
  EXPECT_DEATH((void)shared.differsFrom(other), "another kind of view");
}

}  // namespace
}  // namespace brisk::testing
