// A frame repaints the rectangles that changed, each on its own, and nothing between them.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "core/find_state.h"
#include "core/stateful_view.h"
#include "host/headless/headless_host.h"
#include "paint/canvas.h"
#include "paint/surface.h"
#include "render/background.h"
#include "render/damage_region.h"
#include "render/stack.h"
#include "render/view_tree.h"

namespace brisk {
namespace {

struct RegionCase {
  const char* name;
  std::vector<Rect> added;
  std::vector<Rect> expected;
};

TEST(DamageRegion, keeps_apart_what_is_apart_and_merges_what_overlaps) {
  const std::vector<RegionCase> cases{
      {"apart", {{0, 0, 10, 10}, {50, 50, 10, 10}}, {{0, 0, 10, 10}, {50, 50, 10, 10}}},
      {"touching edges do not overlap", {{0, 0, 10, 10}, {10, 0, 10, 10}}, {{0, 0, 10, 10}, {10, 0, 10, 10}}},
      {"overlapping", {{0, 0, 10, 10}, {5, 5, 10, 10}}, {{0, 0, 15, 15}}},
      {"inside another", {{0, 0, 30, 30}, {5, 5, 10, 10}}, {{0, 0, 30, 30}}},
      {"a bridge merges both ends", {{0, 0, 10, 10}, {40, 0, 10, 10}, {5, 2, 40, 2}}, {{0, 0, 50, 10}}},
      // The last overlaps the first only, and their bounds reach the second.
      {"a merge that grows into a third", {{0, 0, 10, 10}, {12, 0, 4, 4}, {8, 8, 10, 10}}, {{0, 0, 18, 18}}},
      {"empty", {{0, 0, 0, 10}, {}}, {}},
  };
  for (const RegionCase& c : cases) {
    DamageRegion region;
    for (const Rect& rect : c.added) region.add(rect);
    EXPECT_EQ(region.rects(), c.expected) << c.name;
  }
}

TEST(DamageRegion, beyond_the_limit_merges_the_closest_pair_and_still_covers_everything) {
  DamageRegion region;
  Rect all;
  // Nine squares in a row, the last two close together.
  for (int i = 0; i < 9; ++i) {
    const Rect square{i < 8 ? i * 100.0 : 712.0, 0, 10, 10};
    region.add(square);
    all = all.united(square);
  }
  ASSERT_EQ(region.rects().size(), DamageRegion::kMaxRects);
  EXPECT_EQ(region.bounds(), all);
  EXPECT_EQ(region.rects().back(), (Rect{700, 0, 22, 10})) << "the two closest merged";
}

TEST(DamageRegion, snapping_rounds_out_to_device_pixels_within_the_window) {
  DamageRegion region;
  region.add({0.3, 0.3, 10, 10});
  region.add({395.2, 10, 20, 10});
  region.add({500, 500, 10, 10});
  const DamageRegion snapped = region.snapped({0, 0, 400, 300}, 2);
  EXPECT_EQ(snapped.rects(), (std::vector<Rect>{{0, 0, 10.5, 10.5}, {395, 10, 5, 10}}));
  EXPECT_EQ(snapped.devicePixels(2), 21 * 21 + 10 * 20);
}

// Hosts present what drawFrame() returns and nothing else, so it must be what the damage touches by the
// one rounding rule: a pixel more is presented for nothing, a pixel less shows a stale edge.
TEST(DamageRegion, a_frame_hands_its_host_the_device_pixels_its_damage_touches_within_the_surface) {
  struct Case {
    const char* name;
    Rect damage;
    double ratio;
    PixelRect presented;
  };
  for (const Case& c : {
           Case{"odd position", {10.2, 3.3, 5.1, 7.7}, 1.25, devicePixelsOf({10.2, 3.3, 5.1, 7.7}, 1.25)},
           Case{"odd position", {7.7, 0.25, 0.5, 33.3}, 1.5, devicePixelsOf({7.7, 0.25, 0.5, 33.3}, 1.5)},
           // Logical edges a hair off whole device pixels, as 29 / 1.1 and 71 / 1.1 come out.
           Case{"already on device pixels",
                Rect::fromPoints({29 / 1.1, 0}, {71 / 1.1, 1}),
                1.1,
                {29, 0, 42, 2}},
           Case{"beyond the window", {90.5, 95, 20, 20}, 2.0, {181, 190, 19, 10}},
       }) {
    SCOPED_TRACE(c.name);
    TimePoint now{};
    Scheduler scheduler{[&now] { return now; }};
    ViewTree tree(scheduler, {100, 100}, c.ratio);
    Surface surface(static_cast<int>(std::ceil(100 * c.ratio)), static_cast<int>(std::ceil(100 * c.ratio)));
    tree.addDamage({0, 0, 100, 100});
    tree.drawFrame(surface);

    tree.addDamage(c.damage);
    const std::vector<PixelRect>& presented = tree.drawFrame(surface);
    std::ostringstream shown;
    for (const PixelRect& r : presented)
      shown << " " << r.x << "," << r.y << " " << r.width << "×" << r.height;
    EXPECT_EQ(presented, std::vector{c.presented}) << "at " << c.ratio << " presented" << shown.str();
  }
}

constexpr Color kMeasuredColor{0xFF00FF00};

/// A box that counts how often a frame asks it what it paints.
class MeasuredBox final : public SingleChildNodeView {
 public:
  MeasuredBox(int* measured, Child child) : SingleChildNodeView(std::move(child)), _measured(measured) {}
  std::unique_ptr<Node> createNode() const override { return std::make_unique<MeasuredNode>(_measured); }

 private:
  class MeasuredNode final : public Node {
   public:
    explicit MeasuredNode(int* measured) : _measured(measured) {}
    Rect paintBounds() const override {
      ++*_measured;
      return Node::paintBounds();
    }

   private:
    int* _measured;
  };

  int* _measured;
};

/// Two squares in opposite corners of the window, one colour for both. Given `measured`, a third square of
/// its own colour sits in the bottom-left corner inside a MeasuredBox.
class TwoSquares final : public StatefulView {
 public:
  explicit TwoSquares(int* measured = nullptr) : _measured(measured) {}
  std::shared_ptr<StateBase> createState() const override;
  int* measured() const { return _measured; }

 private:
  int* _measured;
};

class TwoSquaresState final : public State<TwoSquares> {
 public:
  Child build(BuildContext&) override {
    std::vector<Child> squares{
        Pinned({.left = 10, .top = 10, .width = 20, .height = 20}, Background(_color)),
        Pinned({.right = 10, .bottom = 10, .width = 20, .height = 20}, Background(_color))};
    if (int* measured = view().measured()) {
      squares.push_back(Pinned({.left = 10, .bottom = 10, .width = 20, .height = 20},
                               MeasuredBox(measured, Background(kMeasuredColor))));
    }
    return Stack(std::move(squares));
  }
  void setColor(Color color) {
    setState([&] { _color = color; });
  }

 private:
  Color _color{0xFFFF0000};
};

std::shared_ptr<StateBase> TwoSquares::createState() const {
  return std::make_shared<TwoSquaresState>();
}

class RegionRepaintTest : public testing::TestWithParam<double> {};

TEST_P(RegionRepaintTest, two_separated_changes_repaint_two_rectangles_and_nothing_between) {
  const double ratio = GetParam();
  HeadlessHost host({400, 300}, ratio);
  host.viewTree().attach(TwoSquares());
  host.pump();
  // A mark the frame would wipe out if it repainted anything outside the squares.
  constexpr Color kMark{0xFFFF00FF};
  {
    Canvas canvas(host.surface());
    canvas.fillRect(
        {0, 0, static_cast<double>(host.surface().width()), static_cast<double>(host.surface().height())},
        kMark);
  }

  findState<TwoSquaresState>(*host.viewTree().rootElement())->setColor(Color(0xFF0000FF));
  host.pump();

  EXPECT_EQ(host.viewTree().lastDamage().rects(), (std::vector<Rect>{{10, 10, 20, 20}, {370, 270, 20, 20}}));
  const auto device = [ratio](double logical) { return static_cast<int>(logical * ratio); };
  EXPECT_EQ(host.pixel(device(20), device(20)), Color(0xFF0000FF));
  EXPECT_EQ(host.pixel(device(380), device(280)), Color(0xFF0000FF));
  for (const auto& [x, y] : {std::pair{200, 150}, std::pair{40, 20}, std::pair{20, 40}, std::pair{360, 280},
                             std::pair{380, 260}, std::pair{380, 20}, std::pair{20, 280}}) {
    EXPECT_EQ(host.pixel(device(x), device(y)), kMark) << x << ", " << y << " was repainted";
  }
  // Just outside each square's edge, in device pixels.
  EXPECT_EQ(host.pixel(device(30), device(20)), kMark);
  EXPECT_EQ(host.pixel(device(370) - 1, device(280)), kMark);
}

INSTANTIATE_TEST_SUITE_P(DevicePixelRatios, RegionRepaintTest, testing::Values(1.0, 2.0));

// A frame finds its damage along the paths to what changed: an animation's frames cost what they change,
// not what the window holds. Whatever may move every node (a new window size) measures them all again.
TEST(DamageCollection, looks_only_into_subtrees_where_something_changed) {
  int measured = 0;
  HeadlessHost host({400, 300});
  host.viewTree().attach(TwoSquares(&measured));
  host.pump();
  ASSERT_EQ(measured, 1);

  findState<TwoSquaresState>(*host.viewTree().rootElement())->setColor(Color(0xFF0000FF));
  host.pump();
  EXPECT_EQ(measured, 1) << "the square that did not change was measured again";

  host.resize({300, 200}, 1);
  EXPECT_EQ(measured, 2);
  EXPECT_EQ(host.pixel(20, 180), kMeasuredColor) << "the square moved with its corner";
}

}  // namespace
}  // namespace brisk
