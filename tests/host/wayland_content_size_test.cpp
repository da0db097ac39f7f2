/*
 * Feeds contentSizeFor a table of configures against one floating size and one minimum, and checks
 * both sizes it answers with: the one to take now and the floating one. In the rows without a
 * state the two are equal; in the maximized, fullscreen and tiled rows the floating size stays as
 * it was.
 */
#include <gtest/gtest.h>

#include "host/wayland/content_size.h"

namespace brisk {
namespace {

TEST(ContentSize, is_the_size_given_or_the_floating_one_and_a_floating_window_is_no_smaller_than_its_minimum) {
  constexpr PixelSize kFloated{800, 600};
  constexpr PixelSize kMinimum{320, 240};
  struct Case {
    const char* what;
    ToplevelConfigure configure;
    PixelSize size;
    PixelSize floating;
  };
  for (const Case& c : {
           // A side of 0 leaves that side open: {1000, 0} keeps 1000 and takes 600 from kFloated,
           // and bounds of {0, 480} cap the height alone. The minimum wins over bounds, so {200,
           // 100} gives 320 × 240, but not over a tiled size.
           Case{"given a size", {.size = {1000, 700}}, {1000, 700}, {1000, 700}},
           Case{"left to choose", {}, {800, 600}, {800, 600}},
           Case{"left to choose one side", {.size = {1000, 0}}, {1000, 600}, {1000, 600}},
           Case{"given less than its minimum", {.size = {100, 100}}, {320, 240}, {320, 240}},
           Case{"left to choose within bounds", {.bounds = {640, 480}}, {640, 480}, {640, 480}},
           Case{"left to choose within bounds on one side", {.bounds = {0, 480}}, {800, 480}, {800, 480}},
           Case{"left to choose within bounds below its minimum",
                {.bounds = {200, 100}},
                {320, 240},
                {320, 240}},
           Case{"given a size beyond its bounds",
                {.size = {1000, 700}, .bounds = {640, 480}},
                {1000, 700},
                {1000, 700}},
           Case{"maximized", {.size = {1920, 1080}, .maximized = true}, {1920, 1080}, kFloated},
           Case{"fullscreen", {.size = {1920, 1080}, .fullscreen = true}, {1920, 1080}, kFloated},
           Case{"tiled smaller than its minimum", {.size = {200, 100}, .tiled = true}, {200, 100}, kFloated},
           Case{"maximized and left to choose", {.maximized = true}, {800, 600}, kFloated},
       }) {
    SCOPED_TRACE(c.what);
    const ContentSize chosen = contentSizeFor(c.configure, kFloated, kMinimum);
    EXPECT_EQ(chosen.size, c.size);
    EXPECT_EQ(chosen.floating, c.floating);
  }
}

}  // namespace
}  // namespace brisk
