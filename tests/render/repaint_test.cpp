// Only what changed is repainted and presented.

#include <gtest/gtest.h>

#include <vector>

#include "core/animation_ticker.h"
#include "core/find_state.h"
#include "examples/plain_counter.h"
#include "host/headless/headless_host.h"
#include "testing/node_lookup.h"

namespace brisk {
namespace {

// The search result is dereferenced unchecked, so the counter must already be attached to the
// tree.
examples::PlainCounterState& counterIn(ViewTree& tree) {
  return *findState<examples::PlainCounterState>(*tree.rootElement());
}

// The parameter is the device pixel ratio: at 2, the 400 × 300 window has a surface of 800 × 600
// pixels.
class RepaintTest : public ::testing::TestWithParam<double> {};

TEST_P(RepaintTest, changing_one_text_repaints_only_that_texts_area) {
  const double ratio = GetParam();
  HeadlessHost host({400, 300}, ratio);
  host.viewTree().attach(examples::PlainCounter());
  host.pump();
  // Must be measured before the increment, since the node is looked up by the text it shows and
  // "0" is gone afterwards.
  const Rect before = testing::windowRect(*testing::findNode(host.viewTree().rootNode(), "0"));
  std::vector<Color> pixelsBefore;
  for (int y = 0; y < host.surface().height(); ++y) {
    for (int x = 0; x < host.surface().width(); ++x) pixelsBefore.push_back(host.pixel(x, y));
  }

  counterIn(host.viewTree()).increment();
  host.pump();

  const Rect after = testing::windowRect(*testing::findNode(host.viewTree().rootNode(), "1"));
  // The damage has to cover the old text as well as the new: where the new digit is narrower, the
  // remains of the old one must be cleared too.
  EXPECT_EQ(host.viewTree().lastDamage().rects(),
            std::vector{snappedToDevicePixels(before.united(after), ratio)});
  const Rect damage = host.viewTree().lastDamage().bounds();
  int changed = 0;
  for (int y = 0; y < host.surface().height(); ++y) {
    for (int x = 0; x < host.surface().width(); ++x) {
      if (host.pixel(x, y) == pixelsBefore[static_cast<std::size_t>(y * host.surface().width() + x)])
        continue;
      ++changed;
      // Tests the pixel's centre, converted to logical units, so that no pixel sits on the edge of
      // the damage. At ratio 2, pixel 21 becomes 10.75.
      EXPECT_TRUE(damage.contains({(x + 0.5) / ratio, (y + 0.5) / ratio})) << "pixel " << x << "," << y;
    }
  }
  // Without this, a frame that painted nothing would pass the loop above.
  EXPECT_GT(changed, 0) << "the new digit is painted";
}

TEST_P(RepaintTest, a_frame_with_nothing_changed_paints_nothing) {
  HeadlessHost host({400, 300}, GetParam());
  host.viewTree().attach(examples::PlainCounter());
  host.pump();
  host.viewTree().requestFrame();
  // The requested frame does run, and only its damage is empty.
  EXPECT_TRUE(host.pumpFrame());
  EXPECT_TRUE(host.viewTree().lastDamage().isEmpty());
}

// Each tick of an animation damages what it moves; the tick that ends it must not leave a frame behind with
// nothing to paint, which would cost a wake-up for nothing.
TEST_P(RepaintTest, every_frame_of_an_animation_paints_and_none_follows_its_last) {
  HeadlessHost host({400, 300}, GetParam());
  host.viewTree().attach(examples::PlainCounter());
  host.pump();
  int ticks = 0;
  AnimationTicker ticker;
  ticker.start(host.scheduler(), [&](TimePoint) {
    host.viewTree().addDamage({10, 10, 20, 20});
    // Stops from inside its own callback, in the same tick that adds the last damage, so the third
    // frame still has something to paint.
    if (++ticks == 3) ticker.stop();
  });
  int frames = 0;
  while (host.pumpFrame()) {
    ++frames;
    EXPECT_FALSE(host.viewTree().lastDamage().isEmpty()) << "frame " << frames;
    // Ends the loop at the eleventh frame if the ticker keeps asking for more, instead of hanging
    // the test.
    ASSERT_LE(frames, 10);
  }
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(frames, 3);
}

INSTANTIATE_TEST_SUITE_P(DevicePixelRatios, RepaintTest, ::testing::Values(1.0, 2.0));

}  // namespace
}  // namespace brisk
