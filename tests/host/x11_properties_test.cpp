// What the X11 window tells window managers about itself, as the bytes and words its properties carry.

#include <gtest/gtest.h>

#include <string>

#include "host/x11/window_properties.h"

namespace brisk::x11 {
namespace {

using namespace std::string_literals;

// Both strings use the s literal because a plain C string would end at the first NUL. With it the
// first expected value is all 26 bytes: 10 letters, NUL, 14 letters, NUL. Two empty names still
// leave their two terminators.
TEST(WindowProperties, wm_class_is_the_instance_and_the_class_each_ending_in_nul) {
  EXPECT_EQ(wmClass("brisk-demo", "dev.brisk.demo"), "brisk-demo\0dev.brisk.demo\0"s);
  EXPECT_EQ(wmClass("", ""), "\0\0"s);
}

TEST(WindowProperties, wm_name_is_latin1_where_latin1_holds_the_title_and_utf8_otherwise) {
  struct Case {
    std::string title;
    bool latin1;
    std::string text;
  };
  // The choice is made for the whole title: U+00FF, the last Latin-1 character, still becomes the
  // single byte FF, but one dash or CJK character beyond it keeps even the ä in UTF-8.
  for (const Case& c : {
           Case{"Brisk Demo", true, "Brisk Demo"},
           Case{"", true, ""},
           Case{"Caf\u00e9 \u00bfs\u00ed?", true, "Caf\xe9 \xbfs\xed?"},
           Case{"\u00ff", true, "\xff"},
           Case{"Z\u00e4hler \u2014 \u8ba1\u6570", false, "Z\u00e4hler \u2014 \u8ba1\u6570"},
           Case{"\U0001F600", false, "\U0001F600"},
       }) {
    SCOPED_TRACE(c.title);
    const LegacyName name = legacyName(c.title);
    EXPECT_EQ(name.latin1, c.latin1);
    EXPECT_EQ(name.text, c.text);
  }
}

TEST(WindowProperties, size_hints_set_the_minimum_size_and_nothing_else) {
  const auto hints = sizeHints({320, 240});
  for (std::size_t i = 0; i < hints.size(); ++i) {
    // Word 0 holds the flags, where bit 4 is PMinSize, and words 5 and 6 hold the minimum width
    // and height.
    const std::uint32_t expected = i == 0 ? 1u << 4 : i == 5 ? 320 : i == 6 ? 240 : 0;
    EXPECT_EQ(hints[i], expected) << "word " << i;
  }
  EXPECT_EQ(sizeHints({0, -5})[5], 1u) << "a minimum of at least one pixel";
}

TEST(WindowProperties, wm_hints_ask_for_keyboard_input_and_a_normal_start) {
  const auto hints = wmHints();
  EXPECT_EQ(hints[0], 3u) << "InputHint | StateHint";
  EXPECT_EQ(hints[1], 1u) << "input";
  EXPECT_EQ(hints[2], 1u) << "NormalState";
  // The flags in word 0 announce no other field, so the rest stays zero.
  for (std::size_t i = 3; i < hints.size(); ++i) EXPECT_EQ(hints[i], 0u) << "word " << i;
}

}  // namespace
}  // namespace brisk::x11
