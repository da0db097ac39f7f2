#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/scheduler.h"
#include "host/wayland/key_delivery.h"
#include "host/wayland/key_repeat.h"
#include "host/wayland/keymap_file.h"
#include "host/xkb/xkb_keyboard.h"

namespace brisk {
namespace {

using namespace std::chrono_literals;

// A keymap as a compositor sends it, cut down to the keys that matter here. The key at Linux code 31
// (where QWERTY has S) types Tab, as a user's own layout might make it.
constexpr char kKeymap[] = R"(xkb_keymap {
  xkb_keycodes "test" {
    minimum = 8; maximum = 255;
    <ESC> = 9; <TAB> = 23; <RTRN> = 36; <AC01> = 38; <AC02> = 39; <LFSH> = 50; <SPCE> = 65; <KPEN> = 104;
  };
  xkb_types "test" {
    type "ONE_LEVEL" { modifiers = none; level_name[Level1] = "Any"; };
    type "TWO_LEVEL" { modifiers = Shift; map[Shift] = Level2;
                       level_name[Level1] = "Base"; level_name[Level2] = "Shift"; };
  };
  xkb_compatibility "test" { interpret Shift_L { action = SetMods(modifiers = Shift); }; };
  xkb_symbols "test" {
    key <ESC> { [ Escape ] };
    key <TAB> { type = "TWO_LEVEL", [ Tab, ISO_Left_Tab ] };
    key <RTRN> { [ Return ] };
    key <AC01> { type = "TWO_LEVEL", [ a, A ] };
    key <AC02> { [ Tab ] };
    key <LFSH> { [ Shift_L ] };
    key <SPCE> { [ space ] };
    key <KPEN> { [ KP_Enter ] };
    modifier_map Shift { <LFSH> };
  };
};
)";

// X keyboard codes: Linux input codes, as wl_keyboard.key sends them, + 8.
constexpr std::uint32_t kEscape = 9;
constexpr std::uint32_t kTab = 23;
constexpr std::uint32_t kEnter = 36;
constexpr std::uint32_t kA = 38;
constexpr std::uint32_t kS = 39;
constexpr std::uint32_t kSpace = 65;
constexpr std::uint32_t kKeypadEnter = 104;
// Shift is the first of XKB's real modifiers, hence the lowest bit of the mask.
constexpr std::uint32_t kShiftMask = 1;

// The keymap in a sealed memory file, the way the compositor hands it over.
int keymapFile(const std::string& text) {
  const int fd = memfd_create("keymap", MFD_CLOEXEC);
  // One more than the text for its closing zero byte, which sizeof kKeymap counts as well, so the
  // size the test announces matches the file.
  const auto size = static_cast<ssize_t>(text.size() + 1);
  EXPECT_EQ(write(fd, text.c_str(), static_cast<std::size_t>(size)), size);
  // The descriptor is returned open, with its offset at the end of the text. That suits a reader
  // that maps the file, not one that reads on from the current position.
  return fd;
}

TEST(XkbKeyboard, the_compositors_keymap_decides_which_keys_become_events) {
  XkbKeyboard keyboard;
  EXPECT_FALSE(keyboard.keyEvent(kTab, true)) << "no keymap yet";
  ASSERT_EQ(setKeymapFromFile(keyboard, keymapFile(kKeymap), sizeof kKeymap), std::nullopt);

  struct Case {
    std::uint32_t key;
    bool shift;
    std::optional<KeyEvent> event;
  };
  for (const Case& c : {
           Case{kTab, false, KeyEvent{KeyCode::tab, true, false}},
           Case{kTab, true, KeyEvent{KeyCode::tab, true, true}},  // ISO_Left_Tab
           Case{kS, false, KeyEvent{KeyCode::tab, true, false}},
           Case{kEnter, false, KeyEvent{KeyCode::enter, true, false}},
           Case{kKeypadEnter, false, KeyEvent{KeyCode::enter, true, false}},
           Case{kSpace, false, KeyEvent{KeyCode::space, true, false}},
           Case{kEscape, false, KeyEvent{KeyCode::escape, true, false}},
           Case{kA, false, std::nullopt},
           Case{kA, true, std::nullopt},
       }) {
    SCOPED_TRACE(::testing::Message() << "key " << c.key << (c.shift ? " with Shift" : ""));
    keyboard.setModifiers(c.shift ? kShiftMask : 0, 0, 0, 0);
    const auto event = keyboard.keyEvent(c.key, true);
    EXPECT_EQ(event.has_value(), c.event.has_value());
    if (event && c.event) {
      EXPECT_EQ(event->key, c.event->key);
      EXPECT_EQ(event->shift, c.event->shift);
      EXPECT_TRUE(event->pressed);
      EXPECT_FALSE(keyboard.keyEvent(c.key, false)->pressed);
    }
  }
}

// Screen readers are offered every key, their own commands (keypad keys, letters) included, with the
// keysym the layout gives it and the modifiers held in X11's mask.
TEST(XkbKeyboard, every_key_is_offered_to_screen_readers_with_its_keysym_and_modifiers) {
  XkbKeyboard keyboard;
  ASSERT_EQ(setKeymapFromFile(keyboard, keymapFile(kKeymap), sizeof kKeymap), std::nullopt);
  struct Case {
    std::uint32_t key;
    bool shift;
    std::uint32_t keysym;
  };
  for (const Case& c :
       {Case{kKeypadEnter, false, 0xff8d},                                       // KP_Enter
        Case{kA, false, 'a'}, Case{kA, true, 'A'}, Case{kTab, true, 0xfe20}}) {  // ISO_Left_Tab
    SCOPED_TRACE(::testing::Message() << "key " << c.key << (c.shift ? " with Shift" : ""));
    keyboard.setModifiers(c.shift ? kShiftMask : 0, 0, 0, 0);
    const DeviceKey key = keyboard.deviceKey(c.key, false, 1234);
    EXPECT_EQ(key.keysym, c.keysym);
    EXPECT_EQ(key.keycode, c.key);
    EXPECT_EQ(key.modifiers, c.shift ? kShiftMask : 0u);
    EXPECT_FALSE(key.pressed);
    EXPECT_EQ(key.timeMs, 1234u);
  }
}

TEST(XkbKeyboard, a_keymap_that_does_not_compile_is_reported_and_the_old_one_stays) {
  XkbKeyboard keyboard;
  ASSERT_EQ(keyboard.setKeymapText(kKeymap), std::nullopt);
  EXPECT_TRUE(keyboard.setKeymapText("xkb_keymap { nonsense"));
  EXPECT_TRUE(setKeymapFromFile(keyboard, -1, 100)) << "a file that cannot be read";
  const auto error = setKeymapFromFile(keyboard, keymapFile(kKeymap), 1 << 20);
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("keymap of 1048576 bytes in a file of"), std::string::npos) << *error;
  EXPECT_TRUE(setKeymapFromFile(keyboard, keymapFile(kKeymap), 0)) << "an empty keymap";
  ASSERT_TRUE(keyboard.keyEvent(kTab, true));
  EXPECT_EQ(keyboard.keyEvent(kTab, true)->key, KeyCode::tab);
}

// A compositor may announce a keymap larger than the file it sends, or shrink the file after announcing
// it. Here the file is whole pages with no NUL, so a reader that mapped it at the announced size would
// read on past the file's last page and fault (SIGBUS) instead of reporting it.
TEST(XkbKeyboard, a_keymap_file_shorter_than_announced_is_reported_not_read_past_its_end) {
  const auto pageSize = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  std::string text = kKeymap;
  text.resize(2 * pageSize, ' ');
  const auto fileOfPages = [&text] {
    const int fd = memfd_create("keymap", MFD_CLOEXEC);
    EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    return fd;
  };

  XkbKeyboard keyboard;
  const auto error = setKeymapFromFile(keyboard, fileOfPages(), static_cast<std::uint32_t>(3 * pageSize));
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("in a file of " + std::to_string(text.size())), std::string::npos) << *error;
  EXPECT_FALSE(keyboard.keyEvent(kTab, true)) << "no keymap came";

  EXPECT_EQ(setKeymapFromFile(keyboard, fileOfPages(), static_cast<std::uint32_t>(text.size())), std::nullopt)
      << "a keymap without a closing NUL that fills its file exactly";
  EXPECT_TRUE(keyboard.keyEvent(kTab, true));
}

// Time that moves only when a test sets it. The start of one hour is repeated in advanceTo(), and
// the two must stay equal.
struct ManualClock {
  TimePoint now{std::chrono::hours(1)};
};

class KeyRepeatTest : public ::testing::Test {
 protected:
  /// Moves the clock to `time` after the start, running the timers that come due on the way.
  void advanceTo(Duration time) {
    // The time is counted from the start and not from the last call: 600ms followed by 639ms moves
    // the clock by 39 ms.
    clock.now = TimePoint{std::chrono::hours(1)} + time;
    scheduler.runDueTimers();
  }

  // The order of these members matters: the scheduler reads the clock and the repeat uses the
  // scheduler, so each is built after what it needs and destroyed before it.
  ManualClock clock;
  Scheduler scheduler{[this] { return clock.now; }};
  std::vector<KeyEvent> repeated;
  KeyRepeat repeat{scheduler, [this](const KeyEvent& event) { repeated.push_back(event); }};
};

TEST_F(KeyRepeatTest, held_tab_repeats_at_the_compositors_rate_after_its_delay_until_released) {
  repeat.setRate(25, 600);  // every 40 ms after 600 ms
  repeat.pressed(kTab, {KeyCode::tab, true, true}, true);
  advanceTo(599ms);
  EXPECT_TRUE(repeated.empty());
  advanceTo(600ms);
  ASSERT_EQ(repeated.size(), 1u);
  EXPECT_TRUE(repeated[0].shift) << "Shift+Tab repeats as Shift+Tab";
  EXPECT_TRUE(repeated[0].repeat) << "the view tree decides what a repeat does";
  advanceTo(639ms);
  EXPECT_EQ(repeated.size(), 1u);
  advanceTo(640ms);
  EXPECT_EQ(repeated.size(), 2u);
  advanceTo(680ms);
  EXPECT_EQ(repeated.size(), 3u);

  repeat.released(kTab);
  advanceTo(2s);
  EXPECT_EQ(repeated.size(), 3u);
  EXPECT_FALSE(scheduler.nextTimerDeadline()) << "a released key leaves no timer to wake the loop";
}

TEST_F(KeyRepeatTest, a_held_key_repeats_only_while_nothing_stops_it) {
  struct Case {
    const char* what;
    std::uint32_t key;
    KeyCode code;
    bool repeatable;
    int rate;
    std::function<void(KeyRepeat&)> then;
  };
  const auto nothing = [](KeyRepeat&) {};
  for (const Case& c : {
           Case{"the keymap says no", kTab, KeyCode::tab, false, 25, nothing},
           Case{"the compositor turned repeat off", kTab, KeyCode::tab, true, 0, nothing},
           Case{"focus left the window", kTab, KeyCode::tab, true, 25, [](KeyRepeat& r) { r.stop(); }},
           Case{"another key went down", kTab, KeyCode::tab, true, 25,
                [](KeyRepeat& r) {
                  r.pressed(kA, {KeyCode::other, true, false}, true);
                }},
       }) {
    SCOPED_TRACE(c.what);
    repeated.clear();
    repeat.setRate(c.rate, 100);
    repeat.pressed(c.key, {c.code, true, false}, c.repeatable);
    c.then(repeat);
    advanceTo(std::chrono::hours(1));
    EXPECT_TRUE(repeated.empty());
    repeat.stop();
  }
}

// Linux input codes, as wl_keyboard.key sends them.
constexpr std::uint32_t kTabInput = kTab - 8;

// A held key repeats only once it has gone through screen readers to the tree: one they keep, held past
// the delay, never reaches the tree, and its release stops the repeat whatever becomes of it.
TEST(KeyDelivery, a_held_key_repeats_only_if_screen_readers_left_it_to_the_window) {
  struct Case {
    const char* what;
    bool keepPress;
    bool keepRelease;
    /// The screen reader answers once the key is up again, as a slow one may.
    bool answersAfterRelease;
    int presses;
    int repeats;
    int releases;
  };
  for (const Case& c : {
           Case{"nothing keeps it", false, false, false, 1, 3, 1},
           Case{"a screen reader keeps it", true, true, false, 0, 0, 0},
           Case{"a screen reader keeps only its release", false, true, false, 1, 3, 0},
           Case{"the answers come after the release", false, false, true, 1, 0, 1},
       }) {
    SCOPED_TRACE(c.what);
    ManualClock clock;
    const TimePoint start = clock.now;
    Scheduler scheduler{[&clock] { return clock.now; }};
    // In steps, as a loop's turns would: each repeat is timed from the one before.
    const auto advanceTo = [&](Duration time) {
      while (clock.now < start + time) {
        clock.now = std::min(clock.now + Duration(10ms), start + time);
        scheduler.runDueTimers();
      }
    };
    XkbKeyboard keyboard;
    ASSERT_EQ(keyboard.setKeymapText(kKeymap), std::nullopt);
    std::vector<std::function<void()>> unanswered;
    std::vector<KeyEvent> delivered;
    KeyDelivery keys(keyboard, scheduler,
                     {.offerKey =
                          [&](const DeviceKey& key, std::function<void()> deliver) {
                            if (key.pressed ? c.keepPress : c.keepRelease) return;
                            if (c.answersAfterRelease) return unanswered.push_back(std::move(deliver));
                            deliver();
                          },
                      .key = [&](const KeyEvent& event) { delivered.push_back(event); }});
    keys.setRepeatRate(25, 600);  // every 40 ms after 600 ms

    keys.key(kTabInput, true, 0);
    advanceTo(690ms);
    keys.key(kTabInput, false, 690);
    for (const auto& deliver : unanswered) deliver();
    advanceTo(2s);

    const auto count = [&](bool pressed, bool repeat) {
      return std::count_if(delivered.begin(), delivered.end(), [&](const KeyEvent& event) {
        return event.key == KeyCode::tab && event.pressed == pressed && event.repeat == repeat;
      });
    };
    EXPECT_EQ(count(true, false), c.presses);
    EXPECT_EQ(count(true, true), c.repeats);
    EXPECT_EQ(count(false, false), c.releases);
    EXPECT_FALSE(scheduler.nextTimerDeadline()) << "a key that is up leaves no timer to wake the loop";
  }
}

}  // namespace
}  // namespace brisk
