// The counter application, driven through the headless host: its real code, compiled in.

#include "testing/counter_app.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <optional>

#include "host/app_entry.h"
#include "host/headless/headless_host.h"
#include "host/locale.h"
#include "material/floating_action_button.h"
#include "plugins/plugin_registration.h"
#include "testing/golden.h"
#include "testing/node_lookup.h"

namespace brisk {
namespace {

using testing::CounterScreen;
using testing::differingPixels;
using testing::findNode;

// Also the landmark from which shownCount() finds the count.
constexpr const char* kMessage = "You have pushed the button this many times:";
// Computed for an 800x600 window, the size of every host in these tests; the two must change
// together.
constexpr Point kFabCenter = testing::counterButtonCentre({800, 600});
// The colours expected at (400, 10), in the bar at the top, and at (400, 300), in the body.
constexpr Color kInversePrimary{0xFFD3BCFD};
constexpr Color kSurface{0xFFFEF7FF};

// Gives each test its own host, with the application not yet started, so that a test can first
// change the platform settings or the locale.
class CounterAppTest : public ::testing::Test {
 protected:
  // app::main() leaves the root unattached; the pump attaches it and brings the first frame, after
  // which the tree can be searched.
  void start() {
    app::main();
    host.pump();
  }

  /// The count on screen: the text node right below the message.
  std::string shownCount() {
    // Relies on the message being on screen, so start() has to come first.
    Node* message = findNode(host.viewTree().rootNode(), kMessage);
    const auto& siblings = message->parent()->children();
    auto it = std::find(siblings.begin(), siblings.end(), message);
    // With nothing after the message the result is "", which fails a comparison instead of reading
    // past the end.
    if (it + 1 == siblings.end()) return "";
    // The count's text, inside what marks it as a live region.
    const Node* count = *(it + 1);
    while (count->semanticLabel().empty() && !count->children().empty()) count = count->children().front();
    return count->semanticLabel();
  }

  HeadlessHost host{{800, 600}};
};

TEST_F(CounterAppTest, main_returns_before_the_root_is_attached_and_the_first_frame_follows_from_the_loop) {
  app::main();
  EXPECT_FALSE(host.viewTree().attached());
  EXPECT_EQ(host.frameCount(), 0);
  host.pump();
  EXPECT_TRUE(host.viewTree().attached());
  EXPECT_GE(host.frameCount(), 1);
  EXPECT_EQ(host.viewTree().title(), "Brisk Demo");
}

TEST_F(CounterAppTest, the_first_frame_shows_the_message_above_zero) {
  start();
  Node* message = findNode(host.viewTree().rootNode(), kMessage);
  Node* count = findNode(host.viewTree().rootNode(), "0");
  ASSERT_NE(message, nullptr);
  ASSERT_NE(count, nullptr);
  const Rect m = testing::windowRect(*message);
  const Rect c = testing::windowRect(*count);
  EXPECT_EQ(m.bottom(), c.y) << "the count sits right below the message";
  EXPECT_NEAR(m.center().x, 400, 0.5);
  EXPECT_NEAR(c.center().x, 400, 0.5);
  // The body spans y = 64 to 600, so the middle of the pair belongs at 64 + 268 = 332.
  EXPECT_NEAR((m.y + c.bottom()) / 2, 64 + (600 - 64) / 2.0, 0.5) << "the pair is centred in the body";
  EXPECT_NE(findNode(host.viewTree().rootNode(), "Brisk Demo Home Page"), nullptr);
}

TEST_F(CounterAppTest, three_taps_show_three) {
  start();
  for (int i = 0; i < 3; ++i) host.tap(kFabCenter);
  EXPECT_EQ(shownCount(), "3");
}

TEST_F(CounterAppTest, a_press_repaints_the_count_and_not_the_button) {
  start();
  // Tab brings the focus to the button and Enter presses it; the count of 1 confirms that the key
  // got there.
  host.key(KeyCode::tab);
  host.key(KeyCode::enter);
  ASSERT_EQ(shownCount(), "1");
  const Rect damage = host.viewTree().lastDamage().bounds();
  EXPECT_FALSE(damage.isEmpty()) << "the count was repainted";
  // The bottom right corner, where the button sits. The bounds enclose all damage of the frame, so
  // repainting the button as well as the count would stretch them into this corner.
  EXPECT_FALSE(damage.intersects({700, 500, 100, 100}))
      << "but not the button: " << damage.x << ", " << damage.y << " " << damage.width << "x"
      << damage.height;
}

TEST_F(CounterAppTest, three_taps_within_one_frame_give_one_rebuild_that_shows_three) {
  start();
  // Sends the events straight to the tree, without host.tap(), so that no frame runs between
  // presses and they pile up for the next one.
  const auto tapWithoutFrames = [&](int taps) {
    for (int i = 0; i < taps; ++i) {
      host.viewTree().dispatchPointer({PointerPhase::down, kFabCenter, 1});
      host.viewTree().dispatchPointer({PointerPhase::up, kFabCenter, 0});
    }
  };
  // What one press costs in builds, as the yardstick for one rebuild.
  tapWithoutFrames(1);
  // Read after the press and before the frame, so that the difference counts the builds of this
  // frame alone.
  std::uint64_t before = host.viewTree().buildCount();
  host.pumpFrame();
  const std::uint64_t oneRebuild = host.viewTree().buildCount() - before;
  ASSERT_EQ(shownCount(), "1");

  tapWithoutFrames(3);
  // One press from the yardstick and three now make 4, while the screen still shows 1.
  EXPECT_EQ(CounterScreen(host.viewTree()).pressCount(), 4) << "each press changes the count at once";
  EXPECT_EQ(shownCount(), "1") << "the screen waits for the frame";
  before = host.viewTree().buildCount();
  EXPECT_TRUE(host.pumpFrame());
  // Three presses cost as many builds as one: the changes are gathered into a single rebuild, not
  // three.
  EXPECT_EQ(host.viewTree().buildCount() - before, oneRebuild);
  EXPECT_EQ(shownCount(), "4");
}

TEST_F(CounterAppTest, a_press_frame_builds_the_button_and_every_other_element_once) {
  start();
  std::map<const Element*, int> builds;
  // Set after start(), so the builds of the first frame are not counted.
  host.viewTree().setBuildObserver([&](const Element& element) { ++builds[&element]; });
  // The press changes the button's own state and the page's count, so both are dirty in one frame, and
  // the page's rebuild updates the button too.
  host.viewTree().dispatchPointer({PointerPhase::down, kFabCenter, 1});
  host.viewTree().dispatchPointer({PointerPhase::up, kFabCenter, 0});
  ASSERT_TRUE(host.pumpFrame());
  ASSERT_EQ(shownCount(), "1");

  int buttonBuilds = 0;
  for (const auto& [element, count] : builds) {
    // The map holds just the elements that were built, so this rules out a second build but not a
    // missing one; the button's total below covers that for the button.
    EXPECT_EQ(count, 1) << viewTypeName(element->view()) << " was built " << count << " times in one frame";
    if (dynamic_cast<const FloatingActionButton*>(&element->view())) buttonBuilds += count;
  }
  EXPECT_EQ(buttonBuilds, 1);
}

TEST_F(CounterAppTest, one_million_presses_show_all_digits_with_no_separators) {
  start();
  CounterScreen screen(host.viewTree());
  // Bypasses pointer events and frames' worth of input; the pump afterwards brings the screen up
  // to date.
  for (int i = 0; i < 1'000'000; ++i) screen.incrementCounter();
  host.pump();
  EXPECT_EQ(shownCount(), "1000000");
}

TEST_F(CounterAppTest, the_press_after_the_largest_count_shows_the_smallest) {
  start();
  // Jumps to the limit, which no test could reach by tapping.
  CounterScreen(host.viewTree()).setPressCount(std::numeric_limits<std::int64_t>::max());
  host.pump();
  EXPECT_EQ(shownCount(), "9223372036854775807");
  host.tap(kFabCenter);
  EXPECT_EQ(shownCount(), "-9223372036854775808");
  // A second press shows that counting goes on upwards from the smallest value.
  host.tap(kFabCenter);
  EXPECT_EQ(shownCount(), "-9223372036854775807");
}

TEST_F(CounterAppTest, a_restart_shows_zero_again) {
  start();
  host.tap(kFabCenter);
  host.tap(kFabCenter);
  ASSERT_EQ(shownCount(), "2");
  // The host stays and the tree alone is detached, so a count that outlived the tree would show up
  // as 2 instead of 0.
  host.viewTree().detach();
  start();
  EXPECT_EQ(shownCount(), "0");
}

TEST_F(CounterAppTest, a_dark_platform_keeps_the_light_colours) {
  // Set before start(), so that the very first frame is already drawn under a dark platform.
  host.setPlatformSettings({.brightness = Brightness::dark});
  start();
  EXPECT_EQ(host.pixel(400, 10), kInversePrimary);
  EXPECT_EQ(host.pixel(400, 300), kSurface);
  // The platform is dark already, so it has to turn light first for the next call to be a real
  // change.
  host.setPlatformSettings({.brightness = Brightness::light});
  host.pump();
  host.setPlatformSettings({.brightness = Brightness::dark});
  host.pump();
  EXPECT_EQ(host.pixel(400, 10), kInversePrimary) << "switching while running changes nothing either";
}

// The process adopts the user's locale as the desktop program does, before anything is shown.
TEST_F(CounterAppTest, under_a_german_locale_the_count_has_no_separators_and_every_text_stays_english) {
  const char* saved = std::getenv("LC_ALL");
  // Copied, because setenv may invalidate the pointer that getenv returned.
  const std::optional<std::string> savedLocale = saved ? std::optional<std::string>(saved) : std::nullopt;
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  adoptUserLocale();
  // A null locale only queries. Without the check, a machine lacking this locale would run the
  // test under another one and prove nothing.
  ASSERT_STREQ(std::setlocale(LC_ALL, nullptr), "de_DE.UTF-8") << "scripts/setup generates de_DE.UTF-8";

  start();
  // German groups digits with dots, so formatting by locale would show 1.000.000 here.
  CounterScreen(host.viewTree()).setPressCount(1'000'000);
  host.pump();
  EXPECT_EQ(shownCount(), "1000000");
  EXPECT_NE(findNode(host.viewTree().rootNode(), kMessage), nullptr);
  EXPECT_NE(findNode(host.viewTree().rootNode(), "Brisk Demo Home Page"), nullptr);
  EXPECT_NE(findNode(host.viewTree().rootNode(), "Increment"), nullptr);

  // Locale and environment belong to the whole process, so later tests would inherit them; "C" is
  // what a program starts with.
  std::setlocale(LC_ALL, "C");
  if (savedLocale) {
    setenv("LC_ALL", savedLocale->c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
}

TEST_F(CounterAppTest, a_plug_in_that_fails_to_register_is_named_once_and_the_screen_shows_as_usual) {
  std::vector<std::string> registered;
  // The inner lambda copies `id`, since the parameter is gone by the time it runs, but refers to
  // `registered`, which outlives the entries.
  const auto succeeds = [&](const char* id) { return [&registered, id] { registered.emplace_back(id); }; };
  // The failing entry comes first, so the other three show that registration carries on after an
  // error.
  const plugins::PluginEntry entries[] = {
      {"file_picking", [] { throw std::runtime_error("no portal here"); }},
      {"file_selection", succeeds("file_selection")},
      {"file_opening", succeeds("file_opening")},
      {"preferences", succeeds("preferences")},
  };

  ::testing::internal::CaptureStdout();
  // The capture spans start() too, so a second report while the application starts would break the
  // exact comparison.
  plugins::registerAll(entries, "brisk.json");
  start();
  const std::string console = ::testing::internal::GetCapturedStdout();

  EXPECT_EQ(console,
            "`file_picking` threw an error: no portal here. The app may not function as expected until you "
            "remove this plugin from brisk.json\n");
  EXPECT_EQ(registered, (std::vector<std::string>{"file_selection", "file_opening", "preferences"}));
  EXPECT_EQ(shownCount(), "0");
  EXPECT_EQ(host.pixel(400, 10), kInversePrimary);
}

// Frames repaint only what changed, and a ripple's frames put back a copy of what lies under the button
// instead of painting it: every frame of a press must still equal the whole screen painted afresh.
TEST(CounterAppFrames, every_frame_of_a_press_equals_the_whole_window_painted_at_the_same_moment) {
  using namespace std::chrono_literals;
  // At ratio 2 the surface has 1600x1200 device pixels, while input and damage stay in logical
  // ones.
  for (const double ratio : {1.0, 2.0}) {
    HeadlessHost partial({800, 600}, ratio);
    app::main();
    partial.pump();
    // Made only after the first host is started and pumped, since app::main() is not told which
    // host it is for.
    HeadlessHost whole({800, 600}, ratio);
    app::main();
    whole.pump();
    // Gives both hosts the same input and moves both by one frame interval, so their animations
    // stand at the same moment. Returns how many pixels differ.
    const auto step = [&](const std::function<void(HeadlessHost&)>& input) {
      input(partial);
      input(whole);
      // Marks the whole window for repainting in the reference host alone; the other repaints what
      // it finds necessary.
      whole.viewTree().addDamage({0, 0, 800, 600});
      partial.advance(kFrameInterval);
      whole.advance(kFrameInterval);
      return differingPixels(partial.surface(), whole.surface());
    };

    // Resting on the button until its tooltip shows, then a press held while the ripple spreads, released,
    // a second press while the first ripple still fades, and a click once all is still.
    EXPECT_EQ(step([](HeadlessHost& host) { host.hover(kFabCenter); }), 0) << "ratio " << ratio;
    for (int frame = 0; frame < 60; ++frame) {
      // Frames without an event of their own just let time pass.
      std::function<void(HeadlessHost&)> input = [](HeadlessHost&) {};
      // Presses off the centre, at frames 0 and 24; the releases follow at 20 and 28, at the same
      // spot.
      if (frame == 0 || frame == 24)
        input = [](HeadlessHost& host) { host.pointerDown(kFabCenter + Point{-9, 7}); };
      if (frame == 20 || frame == 28)
        input = [](HeadlessHost& host) { host.pointerUp(kFabCenter + Point{-9, 7}); };
      if (frame == 45) input = [](HeadlessHost& host) { host.tap(kFabCenter); };
      // Stops at the first differing frame, whose number then tells which phase of the press went
      // wrong.
      ASSERT_EQ(step(input), 0) << "frame " << frame << " at pixel ratio " << ratio;
    }
    // The click at frame 45 leaves 14 more frames. Were anything still moving now, the last frames
    // of the animation would have gone uncompared.
    EXPECT_FALSE(partial.scheduler().animating());
  }
}

}  // namespace
}  // namespace brisk
