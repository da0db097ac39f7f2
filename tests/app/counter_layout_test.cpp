// Where the counter screen puts its parts, and the exact role colours they show, at several window sizes.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/app_entry.h"
#include "host/headless/headless_host.h"
#include "testing/node_lookup.h"

namespace brisk {
namespace {

using testing::findNode;
using testing::windowRect;

// The labels are the lookup keys for rectOf, so they have to match the application's strings
// exactly.
constexpr const char* kTitle = "Brisk Demo Home Page";
constexpr const char* kMessage = "You have pushed the button this many times:";
constexpr const char* kTooltip = "Increment";
constexpr Color kInversePrimary{0xFFD3BCFD};
constexpr Color kSurface{0xFFFEF7FF};
constexpr Color kPrimaryContainer{0xFFEBDDFF};

class CounterLayout : public ::testing::Test {
 protected:
  // May be called more than once in a test. The new host is constructed while the previous one
  // still exists, and the assignment then destroys the old one, before app::main() runs.
  void start(Size size, double devicePixelRatio = 1.0) {
    _host = std::make_unique<HeadlessHost>(size, devicePixelRatio);
    app::main();
    _host->pump();
  }

  // A missing node records a failure but does not stop the test: the caller gets an empty Rect
  // instead of a null dereference, so its later comparisons may fail as well.
  Rect rectOf(const std::string& label, SemanticRole role) const {
    const Node* node = findNode(_host->viewTree().rootNode(), label, role);
    EXPECT_NE(node, nullptr) << "nothing labelled \"" << label << "\"";
    return node ? windowRect(*node) : Rect{};
  }

  // Null until start() has run, so each test calls that first.
  std::unique_ptr<HeadlessHost> _host;
};

TEST_F(CounterLayout, the_app_bar_is_64_high_across_the_whole_width_in_inverse_primary) {
  start({800, 600});
  // The left edge, the middle and the last column of an 800 wide window. Rows 0 and 63 are the
  // first and last of the bar's 64, and row 64 is the first of the page.
  for (const int x : {0, 400, 799}) {
    EXPECT_EQ(_host->pixel(x, 0), kInversePrimary) << "x " << x;
    EXPECT_EQ(_host->pixel(x, 63), kInversePrimary) << "x " << x;
    EXPECT_EQ(_host->pixel(x, 64), kSurface) << "x " << x;
  }
}

TEST_F(CounterLayout, the_title_is_in_title_large_centred_in_the_bar_and_starts_16_from_the_edge_off_macos) {
  start({800, 600});
  const Rect title = rectOf(kTitle, SemanticRole::text);
#ifdef __APPLE__
  EXPECT_NEAR(title.center().x, 400, 0.5) << "macOS centres the title";
#else
  EXPECT_EQ(title.x, 16);
#endif
  EXPECT_EQ(title.height, 28) << "title large line height";
  // Half of the bar's 64; with a height of 28 the title spans 18 to 46.
  EXPECT_EQ(title.center().y, 32);
}

TEST_F(CounterLayout, the_message_is_body_medium_and_the_count_headline_medium) {
  start({800, 600});
  EXPECT_EQ(rectOf(kMessage, SemanticRole::text).height, 20) << "body medium line height";
  EXPECT_EQ(rectOf("0", SemanticRole::text).height, 36) << "headline medium line height";
}

TEST_F(CounterLayout, the_button_sits_in_the_bottom_end_corner_and_the_texts_in_the_middle_of_the_body) {
  for (const Size size : {Size{800, 600}, Size{1280, 720}, Size{360, 640}}) {
    start(size);
    const std::string at = std::to_string(size.width) + "x" + std::to_string(size.height);
    // 72 is the 56 wide box plus a margin of 16, so at 800x600 the button starts at 728, 528.
    EXPECT_EQ(rectOf(kTooltip, SemanticRole::button), (Rect{size.width - 72, size.height - 72, 56, 56}))
        << at;
    const Rect message = rectOf(kMessage, SemanticRole::text);
    const Rect count = rectOf("0", SemanticRole::text);
    EXPECT_EQ(message.bottom(), count.y) << at << ": the count sits right below the message";
    EXPECT_NEAR(message.center().x, size.width / 2, 0.5) << at;
    EXPECT_NEAR(count.center().x, size.width / 2, 0.5) << at;
    // The two texts are centred as one block in the area below the bar. At a height of 600 that
    // middle is 64 + 268 = 332, so lines of 20 and 36 run from 304 to 360.
    EXPECT_NEAR((message.y + count.bottom()) / 2, 64 + (size.height - 64) / 2, 0.5) << at;
  }
}

TEST_F(CounterLayout, after_a_resize_the_button_follows_the_corner_and_the_texts_stay_centred) {
  start({800, 600});
  // No pump follows, so layout and pixels are expected to be current as soon as resize returns.
  _host->resize({1000, 500}, 1.0);

  EXPECT_EQ(rectOf(kTooltip, SemanticRole::button), (Rect{1000 - 72, 500 - 72, 56, 56}));
  const Rect message = rectOf(kMessage, SemanticRole::text);
  const Rect count = rectOf("0", SemanticRole::text);
  EXPECT_DOUBLE_EQ(message.center().x, 500);
  EXPECT_DOUBLE_EQ(count.center().x, 500);
  EXPECT_DOUBLE_EQ((message.y + count.bottom()) / 2, 64 + (500 - 64) / 2.0);
  EXPECT_EQ(_host->pixel(999, 499), kSurface) << "the new area is painted as page";
  // 6 in from the button's left edge and at half its height, which stays clear of the icon in the
  // centre.
  EXPECT_EQ(_host->pixel(1000 - 72 + 6, 500 - 72 + 28), kPrimaryContainer)
      << "the button is painted at its new place";
}

// Goldens allow a little rounding; where nothing else is painted over them, the roles are exact.
TEST_F(CounterLayout, app_bar_page_and_button_show_their_exact_role_colours_at_each_pixel_ratio) {
  struct Probe {
    const char* what;
    double x, y;
    Color expected;
  };
  for (const double ratio : {1.0, 2.0}) {
    start({800, 600}, ratio);
    // Turns logical into device pixels, rounding down. The bar's bottom row at 63.5 becomes 63 at
    // ratio 1 and 127 at ratio 2, the last row of the bar both times, while 64 becomes 64 and 128,
    // the first row of the page.
    const auto at = [ratio](double logical) { return static_cast<int>(logical * ratio); };
    for (const Probe& p :
         {Probe{"app bar", 400, 4, kInversePrimary}, Probe{"app bar bottom row", 400, 63.5, kInversePrimary},
          Probe{"page below the bar", 400, 64, kSurface}, Probe{"page corner", 8, 592, kSurface},
          Probe{"button container", 800 - 72 + 6, 600 - 72 + 28, kPrimaryContainer}}) {
      EXPECT_EQ(_host->pixel(at(p.x), at(p.y)), p.expected) << p.what << " at ratio " << ratio;
    }
  }
}

}  // namespace
}  // namespace brisk
