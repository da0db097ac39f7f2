// The decorations the window draws where the compositor draws none: which part of the title bar the
// pointer is over, what the bar looks like, and which edge the frame around the window resizes from.

#include <gtest/gtest.h>

#include <vector>

#include "host/wayland/resize_edge.h"
#include "host/wayland/title_bar.h"
#include "host/wayland/window_frame.h"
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

// The frame's four strips around an 800 × 600 window under its 32-pixel bar.
constexpr PixelSize kContent{800, 600};
constexpr int kBar = title_bar::kHeight;

TEST(WindowFrame, its_strips_ring_the_window_and_bar_without_overlapping_and_resize_from_their_edges) {
  using window_frame::Side;
  constexpr double kBorder = kResizeBorder;
  EXPECT_EQ(window_frame::stripRect(Side::top, kContent, kBar),
            (Rect{-kBorder, -kBar - kBorder, 816, kBorder}));
  EXPECT_EQ(window_frame::stripRect(Side::bottom, kContent, kBar), (Rect{-kBorder, 600, 816, kBorder}));
  EXPECT_EQ(window_frame::stripRect(Side::left, kContent, kBar), (Rect{-kBorder, -kBar, kBorder, 632}));
  EXPECT_EQ(window_frame::stripRect(Side::right, kContent, kBar), (Rect{800, -kBar, kBorder, 632}));
  struct Case {
    Side side;
    Point at;  // on the strip
    ResizeEdge edge;
  };
  for (const Case& c :
       {Case{Side::top, {0, 0}, ResizeEdge::topLeft}, Case{Side::top, {400, 4}, ResizeEdge::top},
        Case{Side::right, {3, 300}, ResizeEdge::right}, Case{Side::left, {3, 300}, ResizeEdge::left},
        Case{Side::left, {3, 0}, ResizeEdge::topLeft}, Case{Side::bottom, {815, 7}, ResizeEdge::bottomRight},
        Case{Side::bottom, {400, 7}, ResizeEdge::bottom}}) {
    EXPECT_EQ(window_frame::edgeAt(c.side, c.at, kContent, kBar), c.edge)
        << static_cast<int>(c.side) << ": " << c.at.x << "," << c.at.y;
  }
}

// The shadow on the right strip, at ratios 1 and 2: darkest against the window, fading to nothing at the
// strip's far side, and fainter off a corner than off a side.
TEST(WindowFrame, its_shadow_fades_from_the_windows_edge_to_nothing) {
  for (const int ratio : {1, 2}) {
    SCOPED_TRACE(ratio);
    const PixelSize pixels{kResizeBorder * ratio, 632 * ratio};
    std::vector<std::uint32_t> words(static_cast<std::size_t>(pixels.width) * pixels.height, 0xFFFFFFFF);
    window_frame::paintShadow(words.data(), pixels, ratio, window_frame::Side::right, kContent, kBar);
    const auto alpha = [&](int x, int y) {
      return words[static_cast<std::size_t>(y) * pixels.width + x] >> 24;
    };
    const int middle = pixels.height / 2;
    EXPECT_GT(alpha(0, middle), 40U);
    for (int x = 1; x < pixels.width; ++x) EXPECT_LE(alpha(x, middle), alpha(x - 1, middle)) << x;
    EXPECT_LT(alpha(pixels.width - 1, middle), 2U);
    EXPECT_EQ(words[static_cast<std::size_t>(middle) * pixels.width] & 0xFFFFFF, 0U) << "not black";
  }
  // Off the bottom-right corner, on the bottom strip, beside the right strip's column.
  const PixelSize pixels{816, kResizeBorder};
  std::vector<std::uint32_t> words(static_cast<std::size_t>(pixels.width) * pixels.height);
  window_frame::paintShadow(words.data(), pixels, 1, window_frame::Side::bottom, kContent, kBar);
  EXPECT_LT(words[2 * 816 + 810] >> 24, words[2 * 816 + 400] >> 24);
}

}  // namespace
}  // namespace brisk
