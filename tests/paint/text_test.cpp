#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "paint/canvas.h"
#include "paint/fonts.h"
#include "paint/text_layout.h"
#include "tests/paint/painting.h"

namespace brisk {
namespace {

using testing::Painting;

#ifndef __APPLE__
// The colour font the build makes (tests/paint/fonts) joins the system's fonts through a configuration of
// its own. Fontconfig reads FONTCONFIG_FILE once, at its first use; this binary runs nothing before it.
const bool kColourFontAdded = [] {
  return setenv("FONTCONFIG_FILE", BRISK_BINARY_DIR "/tests/paint/fonts/fonts.conf", 1) == 0;
}();
#endif
// Its U+25A0 is a colour glyph: a red left half and a blue right half; its "A" the same square, plain.
constexpr const char* kColourFamily = "Brisk Colour Test";
constexpr const char* kColourSquare = "\xE2\x96\xA0";

const TextStyle kBody{.family = "Roboto", .size = 14, .lineHeight = 20};
const TextStyle kIcon{.family = "Material Icons", .size = 24};
constexpr const char* kAddIcon = "\xEE\x85\x85";  // U+E145

/// The device-pixel box around every pixel with some ink, and how much ink there is.
struct Ink {
  int left = 1 << 30;
  int top = 1 << 30;
  int right = -1;   // exclusive
  int bottom = -1;  // exclusive
  double total = 0;
  int pixels = 0;
  int partialPixels = 0;
};

Ink inkOf(const Surface& surface) {
  Ink ink;
  for (int y = 0; y < surface.height(); ++y) {
    for (int x = 0; x < surface.width(); ++x) {
      const int alpha = surface.pixel(x, y).alpha();
      if (alpha == 0) continue;
      ink.left = std::min(ink.left, x);
      ink.top = std::min(ink.top, y);
      ink.right = std::max(ink.right, x + 1);
      ink.bottom = std::max(ink.bottom, y + 1);
      ink.total += alpha / 255.0;
      ++ink.pixels;
      if (alpha < 255) ++ink.partialPixels;
    }
  }
  return ink;
}

struct FamilyCase {
  const char* family;
  bool available;
  friend std::ostream& operator<<(std::ostream& out, const FamilyCase& c) {
    return out << '"' << c.family << '"';
  }
};

class PaintFontFamily : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(PaintFontFamily, is_available_only_when_installed) {
  EXPECT_EQ(fontFamilyAvailable(GetParam().family), GetParam().available);
}

INSTANTIATE_TEST_SUITE_P(Families, PaintFontFamily,
                         ::testing::Values(FamilyCase{"Roboto", true}, FamilyCase{"Material Icons", true},
                                           FamilyCase{"roboto", true}, FamilyCase{"Sans", false},
                                           FamilyCase{"Brisk No Such Family", false}, FamilyCase{"", false}));

TEST(PaintTextLayout, makes_each_line_as_tall_as_the_style_asks) {
  EXPECT_DOUBLE_EQ(TextLayout("Hello", kBody).size().height, 20);
  EXPECT_DOUBLE_EQ(TextLayout("Hello\nWorld", kBody).size().height, 40);
  EXPECT_DOUBLE_EQ(TextLayout("Hello", kBody, kInfinity, 2).size().height, 20);
}

TEST(PaintTextLayout, keeps_the_font_line_height_by_default) {
  TextStyle style = kBody;
  style.lineHeight = 0;
  const double height = TextLayout("Hello", style).size().height;
  EXPECT_GT(height, 14);
  EXPECT_LT(height, 19);
}

TEST(PaintTextLayout, measures_the_same_at_every_pixel_ratio) {
  const Size atOne = TextLayout("Brisk counter 0123", kBody).size();
  for (const double ratio : {1.25, 2.0, 3.0}) {
    const Size scaled = TextLayout("Brisk counter 0123", kBody, kInfinity, ratio).size();
    EXPECT_NEAR(scaled.width, atOne.width, 0.01) << ratio;
    EXPECT_DOUBLE_EQ(scaled.height, atOne.height) << ratio;
  }
}

TEST(PaintTextLayout, wraps_between_words_at_the_maximum_width_and_only_beyond_it) {
  const std::string text = "one two three four five six";
  const Size oneLine = TextLayout(text, kBody).size();
  const double firstWords = TextLayout("one two three", kBody).size().width;
  const Size wrapped = TextLayout(text, kBody, firstWords + 2).size();
  EXPECT_LE(wrapped.width, firstWords + 2);
  EXPECT_DOUBLE_EQ(wrapped.height, 40);
  EXPECT_LT(wrapped.width, oneLine.width);

  EXPECT_EQ(TextLayout(text, kBody, oneLine.width).size(), oneLine) << "exactly as wide as the text";
  EXPECT_DOUBLE_EQ(TextLayout(text, kBody, oneLine.width - 0.5).size().height, 40) << "a little narrower";
}

TEST(PaintTextLayout, adds_the_letter_spacing_between_letters) {
  TextStyle spaced = kBody;
  spaced.letterSpacing = 2;
  const double plain = TextLayout("abcd", kBody).size().width;
  EXPECT_NEAR(TextLayout("abcd", spaced).size().width - plain, 3 * 2, 0.5);
}

TEST(PaintTextPainting, sets_heavier_weights_with_more_ink) {
  TextStyle bold = kBody;
  bold.weight = 700;
  Painting regular(100, 30);
  regular.canvas.drawText(TextLayout("Weight", kBody), {0, 0});
  Painting heavy(100, 30);
  heavy.canvas.drawText(TextLayout("Weight", bold), {0, 0});
  EXPECT_GT(inkOf(heavy.surface).total, 1.2 * inkOf(regular.surface).total);
}

TEST(PaintTextPainting, inks_inside_its_box_centred_in_the_line) {
  Painting painting(100, 60);
  const TextLayout text("Hello", kBody);
  painting.canvas.drawText(text, {10, 20});
  const Ink ink = inkOf(painting.surface);
  ASSERT_GT(ink.pixels, 30);
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 10 + std::ceil(text.size().width) + 1);
  EXPECT_GE(ink.top, 20);
  EXPECT_LE(ink.bottom, 40);
  // Cap height sits around the middle of a 20 px line, not at its top.
  EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 30, 3);
}

TEST(PaintTextPainting, paints_in_the_style_colour) {
  // Large enough for the stems to cover whole pixels.
  const TextStyle red{.family = "Roboto", .size = 48, .color = Color(0xFFD02020)};
  Painting painting(60, 60);
  painting.canvas.drawText(TextLayout("H", red), {0, 0});
  Color darkest;
  for (int x = 0; x < 20; ++x) {
    const Color pixel = painting.surface.pixel(x, 30);
    if (pixel.alpha() > darkest.alpha()) darkest = pixel;
  }
  EXPECT_EQ(darkest, Color(0xFFD02020));
}

TEST(PaintTextPainting, draws_a_material_icon_by_code_point_inside_its_box) {
  const TextLayout icon(kAddIcon, kIcon);
  EXPECT_NEAR(icon.size().width, 24, 0.5);
  EXPECT_NEAR(icon.size().height, 24, 0.5);
  Painting painting(40, 40);
  painting.canvas.drawText(icon, {8, 8});
  const Ink ink = inkOf(painting.surface);
  ASSERT_GT(ink.pixels, 20) << "no glyph: is fonts-material-design-icons-iconfont installed?";
  EXPECT_GE(ink.left, 8);
  EXPECT_GE(ink.top, 8);
  EXPECT_LE(ink.right, 32);
  EXPECT_LE(ink.bottom, 32);
  // A plus: solid where the bars cross, empty in the corners of its box.
  EXPECT_EQ(painting.surface.pixel(20, 20).alpha(), 255);
  EXPECT_EQ(painting.surface.pixel(12, 12).alpha(), 0);
  EXPECT_EQ(painting.surface.pixel(27, 27).alpha(), 0);
}

TEST(PaintTextPainting, at_pixel_ratio_two_is_the_same_text_at_twice_the_resolution) {
  const std::string text = "Brisk 123";
  Painting one(120, 30, 1);
  one.canvas.drawText(TextLayout(text, kBody, kInfinity, 1), {4, 5});
  Painting two(120, 30, 2);
  two.canvas.drawText(TextLayout(text, kBody, kInfinity, 2), {4, 5});

  const Ink inkOne = inkOf(one.surface);
  const Ink inkTwo = inkOf(two.surface);
  // Cairo places glyphs on whole device pixels, so single pixels may differ; the text's extent and weight
  // may not.
  EXPECT_NEAR(inkTwo.left / 2.0, inkOne.left, 1);
  EXPECT_NEAR(inkTwo.top / 2.0, inkOne.top, 1);
  EXPECT_NEAR(inkTwo.right / 2.0, inkOne.right, 1);
  EXPECT_NEAR(inkTwo.bottom / 2.0, inkOne.bottom, 1);
  EXPECT_NEAR(inkTwo.total / 4, inkOne.total, inkOne.total * 0.05) << "the same amount of ink";
  // Sharp, not magnified: edges stay one pixel wide while the area grows fourfold.
  const double edgeShareOne = static_cast<double>(inkOne.partialPixels) / inkOne.pixels;
  const double edgeShareTwo = static_cast<double>(inkTwo.partialPixels) / inkTwo.pixels;
  EXPECT_LT(edgeShareTwo, 0.8 * edgeShareOne);
}

/// Where the first device pixel of `a` and `b` differs, or nothing when they are the same.
std::optional<std::pair<int, int>> firstDifference(const Surface& a, const Surface& b) {
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) return std::pair{x, y};
    }
  }
  return std::nullopt;
}

struct RedrawCase {
  const char* name;
  std::string text;
  TextStyle style;
  friend std::ostream& operator<<(std::ostream& out, const RedrawCase& c) { return out << c.name; }
};

class PaintTextRedrawing : public ::testing::TestWithParam<RedrawCase> {
 protected:
  // On an opaque page, in a colour that lets the page show through, as the button's icon is drawn.
  static Surface drawn(const TextLayout& text, Point origin, double canvasScale) {
    Painting painting(48, 40, canvasScale);
    painting.canvas.fillRect({0, 0, 48, 40}, Color(0xFF2A6B9C));
    painting.canvas.drawText(text, origin);
    return std::move(painting.surface);
  }
};

// Text drawn again and again (an icon under a ripple) is drawn from what it looked like before; that must
// be exactly what drawing it afresh gives, wherever it lands within a pixel and at whatever scale.
TEST_P(PaintTextRedrawing, gives_exactly_the_pixels_of_a_fresh_drawing_wherever_it_is_drawn_again) {
  const RedrawCase& c = GetParam();
  for (const double ratio : {1.0, 1.5, 2.0}) {
    const TextLayout reused(c.text, c.style, kInfinity, ratio);
    // The same layout moves within a pixel and to another scale, as a window resized or moved would.
    const std::vector<std::pair<Point, double>> draws{
        {{4, 5}, ratio},      {{4, 5}, ratio},     {{4, 5}, ratio},     {{4.5, 5.25}, ratio},
        {{4.5, 5.25}, ratio}, {{9, 2}, ratio},     {{9, 2}, ratio},     {{4.3, 5.7}, ratio},
        {{4.3, 5.7}, ratio},  {{4, 5}, ratio * 2}, {{4, 5}, ratio * 2}, {{4, 5}, ratio},
    };
    for (std::size_t i = 0; i < draws.size(); ++i) {
      const auto [origin, scale] = draws[i];
      const Surface again = drawn(reused, origin, scale);
      const Surface fresh = drawn(TextLayout(c.text, c.style, kInfinity, ratio), origin, scale);
      const auto difference = firstDifference(again, fresh);
      EXPECT_FALSE(difference) << "drawing " << i << " at (" << origin.x << ", " << origin.y << ") scale "
                               << scale << " differs at device pixel (" << difference->first << ", "
                               << difference->second << ")";
    }
  }
}

struct SymbolCase {
  const char* name;
  char32_t codePoint;
  const char* asText;  // the code point in UTF-8
  TextStyle style;
  friend std::ostream& operator<<(std::ostream& out, const SymbolCase& c) { return out << c.name; }
};

class PaintSymbol : public ::testing::TestWithParam<SymbolCase> {};

// A symbol skips shaping, but must not look any different for it: the same box, the same pixels, whether
// drawn afresh or again from its mask.
TEST_P(PaintSymbol, measures_and_draws_as_the_character_laid_out_as_text) {
  const SymbolCase& c = GetParam();
  for (const double ratio : {1.0, 1.5, 2.0}) {
    const TextLayout symbol = TextLayout::symbol(c.codePoint, c.style, ratio);
    const TextLayout text(c.asText, c.style, kInfinity, ratio);
    EXPECT_NEAR(symbol.size().width, text.size().width, 1.0 / 1024) << "ratio " << ratio;
    EXPECT_DOUBLE_EQ(symbol.size().height, text.size().height) << "ratio " << ratio;
    for (const Point origin : {Point{4, 5}, Point{4, 5}, Point{4.3, 5.7}, Point{4.3, 5.7}}) {
      Painting fromSymbol(48, 48, ratio);
      fromSymbol.canvas.drawText(symbol, origin);
      Painting fromText(48, 48, ratio);
      fromText.canvas.drawText(text, origin);
      ASSERT_GT(inkOf(fromText.surface).pixels, 20);
      const auto difference = firstDifference(fromSymbol.surface, fromText.surface);
      EXPECT_FALSE(difference) << "ratio " << ratio << " at (" << origin.x << ", " << origin.y
                               << ") differs at device pixel (" << difference->first << ", "
                               << difference->second << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Symbols, PaintSymbol,
    ::testing::Values(
        SymbolCase{"icon_in_a_line_of_its_size",
                   0xE145,
                   kAddIcon,
                   {.family = "Material Icons", .size = 24, .lineHeight = 24}},
        SymbolCase{"icon_in_the_fonts_line", 0xE145, kAddIcon, {.family = "Material Icons", .size = 18}},
        // An odd leading splits unevenly; a line lower than the font's takes leading away.
        SymbolCase{"icon_in_a_taller_line",
                   0xE88A,
                   "\xEE\xA2\x8A",
                   {.family = "Material Icons", .size = 20, .lineHeight = 31}},
        SymbolCase{"icon_in_a_lower_line",
                   0xE145,
                   kAddIcon,
                   {.family = "Material Icons", .size = 24, .lineHeight = 17}},
        // Unassigned, so no font has it: a box with its code, as text shows it.
        SymbolCase{"character_no_font_has", 0x0378, "\xCD\xB8", {.family = "Material Icons", .size = 24}}),
    [](const ::testing::TestParamInfo<SymbolCase>& testCase) { return std::string(testCase.param.name); });

// Colour glyphs (emoji) keep their own colours each time they are drawn, whatever colour the text is.
TEST(PaintColourText, keeps_a_colour_glyphs_own_colours_every_time_it_is_drawn) {
#ifdef __APPLE__
  GTEST_SKIP() << "the colour font is added through fontconfig, which Core Text does not read";
#endif
  ASSERT_TRUE(kColourFontAdded && fontFamilyAvailable(kColourFamily))
      << "the build makes it in tests/paint/fonts";
  const TextLayout text(kColourSquare, {.family = kColourFamily, .size = 40, .color = Color(0xFF00FF00)});
  // The square spans x 14–46 and y 10–42: red left of 30, blue right of it.
  for (int drawing = 0; drawing < 3; ++drawing) {
    Painting painting(60, 60);
    painting.canvas.drawText(text, {10, 10});
    const Color left = painting.surface.pixel(20, 26);
    const Color right = painting.surface.pixel(40, 26);
    EXPECT_TRUE(left.red() > 200 && left.green() < 40 && left.blue() < 40)
        << "drawing " << drawing << ": the left half is 0x" << std::hex << left.argb << ", not red";
    EXPECT_TRUE(right.blue() > 200 && right.green() < 40 && right.red() < 40)
        << "drawing " << drawing << ": the right half is 0x" << std::hex << right.argb << ", not blue";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PaintTextRedrawing,
    ::testing::Values(
        RedrawCase{"icon", kAddIcon, {.family = "Material Icons", .size = 24, .color = Color(0xFFFFFFFF)}},
        RedrawCase{"translucent_words",
                   "Brisk 123",
                   {.family = "Roboto", .size = 14, .lineHeight = 20, .color = Color(0x99F0E040)}},
        // A colour glyph beside a plain one, in a font with both.
        RedrawCase{"colour_and_plain_glyphs",
                   std::string(kColourSquare) + "A",
                   {.family = kColourFamily, .size = 20, .color = Color(0xFF40C040)}},
        // Letters pushed into one another, where glyphs cover the same pixels.
        RedrawCase{"overlapping_letters",
                   "WAVE",
                   {.family = "Roboto", .size = 16, .letterSpacing = -5, .color = Color(0xCC000000)}}),
    [](const ::testing::TestParamInfo<RedrawCase>& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace brisk
