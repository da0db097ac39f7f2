// The filled button on the example page that shows it: sized by its label within Material's height and
// padding, primary with an onPrimary label, state layers in onPrimary, raised to level 1 under the pointer
// alone, greyed out and inert when disabled, named by its label; and its look in each state against
// reference images.

#include "material/filled_button.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "core/find_state.h"
#include "examples/filled_buttons_page.h"
#include "host/headless/headless_host.h"
#include "material/app_theme.h"
#include "render/node.h"
#include "testing/golden.h"
#include "testing/node_lookup.h"
#include "tests/material/pixels.h"

namespace brisk {
namespace {

using namespace std::chrono_literals;
using testing::blend;
using testing::nearColor;

// The expected colours below derive from this seed, so the example page has to be themed with the
// same one for the comparisons to hold.
const color::ColorScheme kColors = AppTheme::fromSeed(0xFF673AB7).colorScheme;
const Color kPrimary{kColors.primary};
const Color kOnPrimary{kColors.onPrimary};

/// The button around the label `label`: the nearest node above it that screen readers call a button.
Node& buttonLabelled(HeadlessHost& host, std::string_view label) {
  // The search starts at the text and climbs through the parents. A label that isn't found gives
  // null, skips the loop and ends in the same throw as a text with no button above it.
  Node* node = testing::findNode(host.viewTree().rootNode(), label, SemanticRole::text);
  while (node != nullptr && node->semanticRole() != SemanticRole::button) node = node->parent();
  if (node == nullptr) throw std::runtime_error("no button labelled " + std::string(label));
  return *node;
}

// The page is attached and pumped before the rects are read, because they come from the laid-out
// nodes. They are measured once, at rest, and then serve as pixel positions without scaling, which
// needs one pixel per logical unit.
class FilledButtonTest : public ::testing::Test {
 protected:
  FilledButtonTest() {
    _host.viewTree().attach(examples::FilledButtonsPage());
    _host.pump();
    _save = testing::windowRect(buttonLabelled(_host, "Save"));
    _label = testing::windowRect(*testing::findNode(_host.viewTree().rootNode(), "Save", SemanticRole::text));
  }

  // Inside the container, left of the label; and just under the container, where a shadow would fall.
  Color inside() const {
    // 10 from the left edge is short of the 24 of padding, so no glyph is hit, and at mid-height
    // the rounded end doesn't cut into the sample.
    return _host.pixel(static_cast<int>(_save.x) + 10, static_cast<int>(_save.center().y));
  }
  Color under() const {
    // Rounding up and adding 1 steps past a row that the container's edge may partly cover: a
    // bottom of 169.5 gives row 171.
    return _host.pixel(static_cast<int>(_save.center().x), static_cast<int>(std::ceil(_save.bottom())) + 1);
  }
  // Reads the page's own counter, so a test sees whether an activation reached the page's state.
  int saves() {
    return findState<examples::FilledButtonsPageState>(*_host.viewTree().rootElement())->saves();
  }

  HeadlessHost _host{{400, 300}};
  Rect _save;
  Rect _label;
};

TEST_F(FilledButtonTest, is_forty_high_and_as_wide_as_its_label_with_twenty_four_either_side) {
  EXPECT_DOUBLE_EQ(_save.height, 40);
  EXPECT_NEAR(_save.width, _label.width + 48, 1e-9);
  // With the width fixed at label + 48 above, 24 on the left leaves 24 on the right.
  EXPECT_NEAR(_label.x - _save.x, 24, 1e-9) << "the label is centred";
  EXPECT_NEAR(_label.center().y, _save.center().y, 1e-9);
  const Rect deleteButton = testing::windowRect(buttonLabelled(_host, "Delete"));
  EXPECT_GT(deleteButton.width, _save.width) << "a longer label makes a wider button";
}

TEST_F(FilledButtonTest, at_rest_is_primary_with_an_on_primary_label_fully_rounded_and_casts_no_shadow) {
  EXPECT_EQ(inside(), kPrimary);
  EXPECT_EQ(under(), Color(kColors.surface));
  // With a radius of 20, the arc's centre is 20 in from both sides. This pixel is about 26 away
  // from it, beyond the arc, and so shows something other than the container.
  EXPECT_NE(_host.pixel(static_cast<int>(_save.x) + 1, static_cast<int>(_save.y) + 1), kPrimary)
      << "the ends are rounded by half the height";
  int labelInk = 0;
  for (int y = static_cast<int>(_label.y); y < _label.bottom(); ++y) {
    for (int x = static_cast<int>(_label.x); x < _label.right(); ++x) {
      // Antialiased glyph edges mix both colours and mostly miss the tolerance of 8, so the count
      // rests on the solid parts of the strokes.
      if (nearColor(_host.pixel(x, y), kOnPrimary, 8)) ++labelInk;
    }
  }
  EXPECT_GT(labelInk, 20) << "the label is drawn in onPrimary";
}

TEST_F(FilledButtonTest, hover_adds_the_hover_layer_and_raises_it_to_level_one_and_a_press_lowers_it_again) {
  _host.hover(_save.center());
  EXPECT_TRUE(nearColor(inside(), blend(kOnPrimary.withOpacity(0.08), kPrimary)));
  const Color shadow = under();
  EXPECT_LT(shadow.red(), Color(kColors.surface).red()) << "level 1 casts a shadow";

  _host.pointerDown(_save.center());
  // The press is at the centre but `inside()` samples near the left edge, so the pressed layer
  // needs time to get there.
  _host.advance(400ms);
  // The pointer is still over the button, so the layers stack: 8 % onPrimary on primary first,
  // then 10 % on that result.
  EXPECT_TRUE(
      nearColor(inside(), blend(kOnPrimary.withOpacity(0.10), blend(kOnPrimary.withOpacity(0.08), kPrimary))))
      << "the pressed layer spreads over the hover layer";
  EXPECT_EQ(under(), Color(kColors.surface)) << "pressed rests at level 0";
  _host.pointerUp(_save.center());
  EXPECT_EQ(saves(), 1);

  _host.hover({10, 290});
  // Once the layers have faded completely, the colours can be compared exactly instead of with
  // `nearColor`.
  _host.advance(1s);
  EXPECT_EQ(inside(), kPrimary);
  EXPECT_EQ(under(), Color(kColors.surface));
}

TEST_F(FilledButtonTest, focus_adds_the_focus_layer_and_a_ring_without_raising_it) {
  _host.key(KeyCode::tab);
  // The pointer never entered the button, so the focus layer lies directly on primary, with no
  // hover layer between.
  EXPECT_TRUE(nearColor(inside(), blend(kOnPrimary.withOpacity(0.10), kPrimary)));
  // The ring covers 2 to 5 outside the left edge. With the edge at 100 that is 95 to 98, and pixel
  // 97 is its innermost column.
  EXPECT_EQ(_host.pixel(static_cast<int>(_save.x) - 3, static_cast<int>(_save.center().y)),
            Color(kColors.secondary))
      << "the focus ring, 2 outside the container and 3 wide";
  EXPECT_EQ(under(), Color(kColors.surface));
  _host.key(KeyCode::enter);
  EXPECT_EQ(saves(), 1);
}

TEST_F(FilledButtonTest,
       disabled_shows_on_surface_at_material_opacities_takes_no_input_and_tells_screen_readers) {
  Node& deleteButton = buttonLabelled(_host, "Delete");
  const Rect box = testing::windowRect(deleteButton);
  const Color container = _host.pixel(static_cast<int>(box.x) + 10, static_cast<int>(box.center().y));
  EXPECT_TRUE(nearColor(container, blend(Color(kColors.onSurface).withOpacity(0.12), kColors.surface)));
  int labelInk = 0;
  // The label lies on the container, so its 38 % is blended over the sampled container pixel and
  // not over the page's surface.
  const Color label = blend(Color(kColors.onSurface).withOpacity(0.38), container);
  // The whole button is scanned, since the fixture keeps a label rect for "Save" alone.
  for (int y = static_cast<int>(box.y); y < box.bottom(); ++y) {
    for (int x = static_cast<int>(box.x); x < box.right(); ++x) {
      if (nearColor(_host.pixel(x, y), label, 8)) ++labelInk;
    }
  }
  EXPECT_GT(labelInk, 20) << "the label is drawn in onSurface at 38 %";
  EXPECT_FALSE(deleteButton.semanticEnabled());
  EXPECT_FALSE(deleteButton.focusable());
  EXPECT_FALSE(deleteButton.supportsAction(SemanticAction::press));
}

TEST_F(FilledButtonTest, screen_readers_hear_a_button_named_by_its_label) {
  const SemanticsSnapshot& semantics = _host.semantics();
  // An exact count also catches duplicates: a button exposed twice under its name would give 3.
  int named = 0;
  for (const SemanticsNode& node : semantics.nodes()) {
    if (node.role == SemanticRole::button && (node.name == "Save" || node.name == "Delete")) ++named;
  }
  EXPECT_EQ(named, 2);
}

// The interaction to play before the picture is taken; the switch in the test turns each value
// into input and elapsed time.
enum class Look { resting, hovered, focused, pressed };

struct GoldenCase {
  const char* name;
  double devicePixelRatio;
  Look look;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `GoldenCase`; otherwise failures print the struct's bytes.
void PrintTo(const GoldenCase& c, std::ostream* out) {
  *out << c.name;
}

class FilledButtonGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(FilledButtonGolden, looks_like_its_reference_image) {
#ifdef __APPLE__
  // GTEST_SKIP returns from the test body, so on Apple platforms nothing below it runs.
  GTEST_SKIP() << "the references are drawn with Linux's Roboto and FreeType";
#endif
  const GoldenCase& c = GetParam();
  // A new host for each case keeps hover, focus or a held button from leaking into the next
  // picture.
  HeadlessHost host({400, 300}, c.devicePixelRatio);
  host.viewTree().attach(examples::FilledButtonsPage());
  host.pump();
  const Point save = testing::windowRect(buttonLabelled(host, "Save")).center();
  switch (c.look) {
    case Look::resting:
      break;
    case Look::hovered:
      host.hover(save);
      host.advance(300ms);
      break;
    case Look::focused:
      host.key(KeyCode::tab);
      host.advance(300ms);
      break;
    case Look::pressed:
      host.hover(save);
      // Pressing 20 left of the centre makes the ripple's origin visible in the picture. The
      // button is held down while the image is compared.
      host.pointerDown({save.x - 20, save.y});
      host.advance(100ms);  // the ripple is half spread
      break;
  }
  // An empty string means a match, so comparing with "" puts the returned description into the
  // failure message.
  EXPECT_EQ(testing::matchesGolden(host.surface(),
                                   BRISK_SOURCE_DIR "/tests/material/golden/" + std::string(c.name) + ".png",
                                   BRISK_BINARY_DIR "/tests/material/golden"),
            "");
}

// The name is both the reference's file name and the test's suffix, so it must be unique and hold
// only letters, digits and underscores. Its x1 or x2 ending is typed by hand and has to agree with
// the ratio beside it.
INSTANTIATE_TEST_SUITE_P(Looks, FilledButtonGolden,
                         ::testing::Values(GoldenCase{"filled_buttons_resting_x1", 1.0, Look::resting},
                                           GoldenCase{"filled_buttons_hovered_x2", 2.0, Look::hovered},
                                           GoldenCase{"filled_buttons_focused_x1", 1.0, Look::focused},
                                           GoldenCase{"filled_buttons_pressed_x1", 1.0, Look::pressed}),
                         [](const ::testing::TestParamInfo<GoldenCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace brisk
