// The counter screen as the application's own code draws it, compared with reference images: counts
// from zero to the smallest 64-bit number, four window sizes, two pixel ratios, and the button at rest,
// hovered, focused, pressed and with its tooltip shown. A table of cases, not every combination.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>

#include "host/app_entry.h"
#include "host/headless/headless_host.h"
#include "testing/counter_app.h"
#include "testing/golden.h"

namespace brisk {
namespace {

using namespace std::chrono_literals;

enum class Button { resting, hovered, focused, pressed, showingTooltip };

struct GoldenCase {
  const char* name;
  Size size;
  double devicePixelRatio;
  /// Real taps on the button, after which the pointer rests on the page until everything has settled.
  int taps = 0;
  /// A count set directly, where tapping there would take too long.
  std::optional<std::int64_t> count;
  Button button = Button::resting;
};

// Names the case in test listings, instead of the bytes of the struct.
void PrintTo(const GoldenCase& c, std::ostream* out) {
  *out << c.name;
}

/// The window as it looks after `c`'s presses and with its button in `c`'s state.
void reach(HeadlessHost& host, const GoldenCase& c) {
  const Point button = testing::counterButtonCentre(c.size);
  for (int i = 0; i < c.taps; ++i) host.tap(button);
  if (c.taps > 0) {
    host.hover(testing::counterRestingPoint(c.size));
    host.advance(1s);
  }
  if (c.count) testing::CounterScreen(host.viewTree()).setPressCount(*c.count);
  host.pump();
  switch (c.button) {
    case Button::resting:
      break;
    case Button::hovered:
      host.hover(button);
      host.advance(300ms);  // the state layer has settled and the tooltip is not due yet
      break;
    case Button::focused:
      host.key(KeyCode::tab);
      host.advance(300ms);
      break;
    case Button::pressed:
      host.hover(button);
      host.pointerDown(button);
      host.advance(100ms);  // the ripple is half spread
      break;
    case Button::showingTooltip:
      host.hover(button);
      host.advance(1s);
      break;
  }
}

class CounterGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(CounterGolden, looks_like_its_reference_image) {
#ifdef __APPLE__
  GTEST_SKIP() << "the references are drawn with Linux's Roboto and FreeType and a title at the start; "
                  "macOS sets the system font with Core Text and centres the title";
#endif
  const GoldenCase& c = GetParam();
  HeadlessHost host(c.size, c.devicePixelRatio);
  app::main();
  host.pump();
  reach(host, c);
  EXPECT_EQ(testing::matchesGolden(host.surface(),
                                   BRISK_SOURCE_DIR "/tests/app/golden/" + std::string(c.name) + ".png",
                                   BRISK_BINARY_DIR "/tests/app/golden"),
            "");
}

constexpr std::int64_t kSmallest = std::numeric_limits<std::int64_t>::min();

INSTANTIATE_TEST_SUITE_P(
    Cases, CounterGolden,
    ::testing::Values(
        GoldenCase{.name = "count_0_800x600_x1", .size = {800, 600}, .devicePixelRatio = 1.0},
        GoldenCase{.name = "count_3_800x600_x1", .size = {800, 600}, .devicePixelRatio = 1.0, .taps = 3},
        GoldenCase{.name = "count_0_400x300_x2", .size = {400, 300}, .devicePixelRatio = 2.0},
        GoldenCase{.name = "count_1000000_360x640_x2",
                   .size = {360, 640},
                   .devicePixelRatio = 2.0,
                   .count = 1'000'000},
        GoldenCase{.name = "count_smallest_1280x720_x1",
                   .size = {1280, 720},
                   .devicePixelRatio = 1.0,
                   .count = kSmallest},
        GoldenCase{.name = "hovered_800x600_x2",
                   .size = {800, 600},
                   .devicePixelRatio = 2.0,
                   .button = Button::hovered},
        GoldenCase{.name = "focused_360x640_x1",
                   .size = {360, 640},
                   .devicePixelRatio = 1.0,
                   .button = Button::focused},
        GoldenCase{.name = "pressed_800x600_x1",
                   .size = {800, 600},
                   .devicePixelRatio = 1.0,
                   .button = Button::pressed},
        GoldenCase{.name = "tooltip_1280x720_x1",
                   .size = {1280, 720},
                   .devicePixelRatio = 1.0,
                   .button = Button::showingTooltip}),
    [](const ::testing::TestParamInfo<GoldenCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace brisk
