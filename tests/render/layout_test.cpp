// Box layout: constraints flow down, sizes flow up, parents place children.

#include <gtest/gtest.h>

#include "core/stateless_view.h"
#include "host/headless/headless_host.h"
#include "render/align.h"
#include "render/column.h"
#include "render/fixed_size.h"
#include "render/padding.h"
#include "render/press_area.h"
#include "render/stack.h"
#include "testing/node_lookup.h"

namespace brisk {
namespace {

/// A fixed-size box that can be found by name.
Child box(const char* name, double width, double height) {
  // With no callbacks set, PressArea serves here to carry the label that rectOf searches for.
  return PressArea({}, {.semanticLabel = name}, FixedSize(width, height));
}

// Gives a node's rectangle in window coordinates. The name must be in the tree, and layout must
// have run, so callers pump first.
Rect rectOf(HeadlessHost& host, const char* name) {
  return testing::windowRect(*testing::findNode(host.viewTree().rootNode(), name));
}

TEST(LayoutTest, center_places_its_child_in_the_middle) {
  HeadlessHost host({400, 300});
  host.viewTree().attach(Center(box("b", 100, 50)));
  host.pump();
  // The offsets are half the space left over: (400 - 100) / 2 = 150 and (300 - 50) / 2 = 125.
  EXPECT_EQ(rectOf(host, "b"), (Rect{150, 125, 100, 50}));
}

TEST(LayoutTest, a_column_stacks_children_without_gaps_and_centres_them_across) {
  struct Case {
    MainAxisAlignment main;
    MainAxisSize mainSize;
    double firstY;
  };
  // Children 100 high in all, in a window 300 high: a full-height column has 200 px to spare; a
  // minimal one is 100 high and centred by Center.
  for (const Case& c : {Case{MainAxisAlignment::start, MainAxisSize::max, 0},
                        Case{MainAxisAlignment::center, MainAxisSize::max, 100},
                        Case{MainAxisAlignment::end, MainAxisSize::max, 200},
                        Case{MainAxisAlignment::start, MainAxisSize::min, 100}}) {
    HeadlessHost host({400, 300});
    host.viewTree().attach(Center(Column({.mainAxisAlignment = c.main, .mainAxisSize = c.mainSize},
                                         {box("a", 200, 60), box("b", 100, 40)})));
    host.pump();
    const Rect a = rectOf(host, "a");
    const Rect b = rectOf(host, "b");
    // For the centred full-height column, half of the spare 200 px goes above, so "a" starts at
    // 100 and "b" follows at 160.
    EXPECT_EQ(a.y, c.firstY);
    EXPECT_EQ(b.y, a.bottom()) << "no space between children";
    EXPECT_EQ(a.center().x, 200);
    EXPECT_EQ(b.center().x, 200) << "children are centred across";
  }
}

/// A screen built from named locals, as a build may write it.
class NamedParts final : public StatelessView {
 public:
  // The locals are const, so they cannot be moved from, and they are gone once this returns; the
  // returned tree must not depend on them.
  Child build(BuildContext&) const override {
    const Child label = box("label", 100, 20);
    const FixedSize gap(10, 30);
    const Column column({.mainAxisSize = MainAxisSize::min}, {label, gap, box("after", 50, 20)});
    return Center(column);
  }
};

TEST(LayoutTest, a_build_may_return_a_column_of_its_named_locals) {
  HeadlessHost host({400, 300});
  host.viewTree().attach(NamedParts());
  host.pump();
  // The column is 20 + 30 + 20 = 70 high and starts at (300 - 70) / 2 = 115. "after" then sits at
  // 115 + 20 + 30 = 165, and across at (400 - 50) / 2 = 175.
  EXPECT_EQ(rectOf(host, "label"), (Rect{150, 115, 100, 20}));
  EXPECT_EQ(rectOf(host, "after"), (Rect{175, 165, 50, 20}));
}

TEST(LayoutTest, padding_insets_its_child) {
  HeadlessHost host({400, 300});
  // Aligning to the top-left corner leaves the child's position equal to the first two insets, 10
  // across and 20 down.
  host.viewTree().attach(Align(Alignment{-1, -1}, Padding({10, 20, 30, 40}, box("b", 50, 50))));
  host.pump();
  EXPECT_EQ(rectOf(host, "b"), (Rect{10, 20, 50, 50}));
}

TEST(LayoutTest, a_minimum_size_grows_to_hold_its_child_and_centres_it) {
  struct Case {
    Size minimum;
    Size child;
    Rect outer;  // in a 400 × 300 window, centred by Center unless the window is smaller
    Rect inner;
  };
  // Each axis of the outer box takes the larger of minimum and child, capped by the window: a
  // minimum of 500 gives 400, and a minimum of 0 leaves the child's 60. A 60 wide child is then
  // centred at (400 - 60) / 2 = 170.
  for (const Case& c : {Case{{100, 40}, {60, 20}, {150, 130, 100, 40}, {170, 140, 60, 20}},
                        Case{{0, 40}, {60, 20}, {170, 130, 60, 40}, {170, 140, 60, 20}},
                        Case{{100, 40}, {160, 50}, {120, 125, 160, 50}, {120, 125, 160, 50}},
                        Case{{500, 40}, {60, 20}, {0, 130, 400, 40}, {170, 140, 60, 20}}}) {
    HeadlessHost host({400, 300});
    host.viewTree().attach(
        Center(PressArea({}, {.semanticLabel = "outer"},
                         MinimumSize(c.minimum, box("inner", c.child.width, c.child.height)))));
    host.pump();
    EXPECT_EQ(rectOf(host, "outer"), c.outer) << c.minimum.width << " × " << c.minimum.height;
    EXPECT_EQ(rectOf(host, "inner"), c.inner) << c.minimum.width << " × " << c.minimum.height;
  }
}

TEST(LayoutTest, a_stack_places_positioned_children_by_their_edges_and_follows_resizes) {
  HeadlessHost host({400, 300});
  host.viewTree().attach(
      Stack({box("under", 10, 10), Pinned({.right = 16, .bottom = 16}, box("corner", 56, 56))}));
  host.pump();
  // 72 is the 16 px inset plus the 56 px box, which puts the corner box at 328, 228.
  EXPECT_EQ(rectOf(host, "corner"), (Rect{400 - 72, 300 - 72, 56, 56}));
  EXPECT_EQ(rectOf(host, "under"), (Rect{0, 0, 10, 10}));

  // No pump comes between the resize and the next check, so resize itself must bring the layout up
  // to date; the box moves to 568, 408.
  host.resize({640, 480}, 1.0);
  EXPECT_EQ(rectOf(host, "corner"), (Rect{640 - 72, 480 - 72, 56, 56}));
}

}  // namespace
}  // namespace brisk
