// The decorations the window draws where the compositor draws none: which part of the title bar the
// pointer is over, what the bar looks like, and which edge the frame around the window resizes from.

#include <gtest/gtest.h>

#include "host/wayland/resize_edge.h"
#include "host/wayland/title_bar.h"
#include "paint/surface.h"

namespace brisk {
namespace {

using title_bar::Part;

TEST(TitleBar, has_minimize_maximize_and_close_at_its_right_end_and_the_title_everywhere_else) {
  struct Case {
    Point at;
    Part part;
  };
  for (const Case& c :
       {Case{{10, 10}, Part::title}, Case{{703, 16}, Part::title}, Case{{704, 0}, Part::minimize},
        Case{{735, 31}, Part::minimize}, Case{{736, 16}, Part::maximize}, Case{{767, 16}, Part::maximize},
        Case{{768, 16}, Part::close}, Case{{799, 31}, Part::close}, Case{{800, 16}, Part::none},
        Case{{400, 32}, Part::none}, Case{{-1, 16}, Part::none}}) {
    EXPECT_EQ(title_bar::partAt(c.at, 800), c.part) << c.at.x << "," << c.at.y;
  }
  EXPECT_EQ(title_bar::buttonRect(Part::close, 800), (Rect{768, 0, 32, 32}));
  EXPECT_TRUE(title_bar::buttonRect(Part::title, 800).isEmpty());
}

// The bar in its colours at ratios 1 and 2: the active window's unlike an inactive one's, dark for a dark
// application, the title in the middle, and a button the pointer is over shaded.
TEST(TitleBar, shows_whether_its_window_is_active_and_dark_and_which_button_the_pointer_is_over) {
  constexpr int kWidth = 400;
  for (const int ratio : {1, 2}) {
    SCOPED_TRACE(ratio);
    const auto painted = [&](const title_bar::Look& look) {
      Surface surface(kWidth * ratio, title_bar::kHeight * ratio);
      title_bar::paint(surface, ratio, kWidth, look);
      return surface;
    };
    const Surface active = painted({.title = "Brisk Demo"});
    const Surface inactive = painted({.title = "Brisk Demo", .active = false});
    const Surface hovered = painted({.title = "Brisk Demo", .hovered = Part::close});
    const Surface dark = painted({.title = "Brisk Demo", .dark = true, .hovered = Part::close});
    const auto at = [ratio](const Surface& surface, double x, double y) {
      return surface.pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
    };
    const Color background = at(active, 4, 4);
    EXPECT_TRUE(background.isOpaque());
    EXPECT_NE(background, at(inactive, 4, 4));
    EXPECT_GT(background.argb & 0xFF, at(hovered, 378, 6).argb & 0xFF) << "no shade under the pointer";
    EXPECT_EQ(at(active, 378, 6), background) << "a shade where the pointer is not";
    EXPECT_LT(at(dark, 4, 4).argb & 0xFF, 0x80) << "not dark";
    EXPECT_LT(at(dark, 4, 4).argb & 0xFF, at(dark, 378, 6).argb & 0xFF)
        << "no lighter shade under the pointer";
    int ink = 0;
    for (int x = 0; x < kWidth * ratio; ++x)
      if (active.pixel(x, title_bar::kHeight * ratio / 2) != background) ++ink;
    EXPECT_GT(ink, 10 * ratio) << "no title or icons";
  }
}

TEST(ResizeEdge, is_the_side_within_the_border_and_a_corner_within_reach_of_one) {
  // An 800 × 632 window (content and title bar) with its border all round.
  constexpr Size kFrame{800 + 2 * kResizeBorder, 632 + 2 * kResizeBorder};
  struct Case {
    Point at;
    ResizeEdge edge;
  };
  for (const Case& c : {Case{{0, 0}, ResizeEdge::topLeft}, Case{{400, 0}, ResizeEdge::top},
                        Case{{400, 647}, ResizeEdge::bottom}, Case{{0, 300}, ResizeEdge::left},
                        Case{{815, 300}, ResizeEdge::right}, Case{{815, 0}, ResizeEdge::topRight},
                        Case{{0, 647}, ResizeEdge::bottomLeft}, Case{{815, 647}, ResizeEdge::bottomRight},
                        Case{{20, 3}, ResizeEdge::topLeft}, Case{{30, 3}, ResizeEdge::top},
                        Case{{3, 20}, ResizeEdge::topLeft}, Case{{3, 30}, ResizeEdge::left},
                        Case{{812, 640}, ResizeEdge::bottomRight}, Case{{400, 300}, ResizeEdge::none},
                        Case{{816, 300}, ResizeEdge::none}, Case{{-1, 0}, ResizeEdge::none}}) {
    EXPECT_EQ(resizeEdgeAt(c.at, kFrame), c.edge) << c.at.x << "," << c.at.y;
  }
}

}  // namespace
}  // namespace brisk
