// What the Material components tell screen readers: an app bar's title is a heading, and a floating
// action button is named by its own semantic label or else by its tooltip, never by its icon.

#include <gtest/gtest.h>

#include <string>

#include "host/headless/headless_host.h"
#include "material/material.h"

namespace brisk {
namespace {

// What the button is given, and the name a screen reader should then get.
struct ButtonCase {
  const char* tooltip;
  const char* semanticLabel;
  bool enabled;
  const char* expectedName;
};

class FloatingActionButtonSemantics : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(FloatingActionButtonSemantics, is_a_button_named_by_its_label_or_tooltip) {
  const ButtonCase& c = GetParam();
  HeadlessHost host({400, 300});
  host.viewTree().attach(ApplicationShell({
      .title = "Shell",
      .home = PageLayout({
          .appBar = AppBar({.title = Text("Page title")}),
          .floatingActionButton = FloatingActionButton({
              .onPressed = [] {},
              .tooltip = c.tooltip,
              .semanticLabel = c.semanticLabel,
              .child = Icon(Icons::add),
              .enabled = c.enabled,
          }),
      }),
  }));
  const SemanticsSnapshot& tree = host.semantics();
  // The heading and the button are the only children expected, in that order, so an icon that
  // showed up as a node of its own would fail here. The assertion also stops the test before the
  // two lookups below index the list.
  ASSERT_EQ(tree.root().children.size(), 2u);
  const SemanticsNode& heading = *tree.find(tree.root().children[0]);
  const SemanticsNode& button = *tree.find(tree.root().children[1]);
  EXPECT_EQ(heading.role, SemanticRole::heading);
  EXPECT_EQ(heading.name, "Page title");
  EXPECT_EQ(button.role, SemanticRole::button);
  EXPECT_EQ(button.name, c.expectedName) << "the icon's glyph is no name";
  EXPECT_EQ(button.enabled, c.enabled);
  // The button has an onPressed handler in every case, so it is the enabled flag alone that has to
  // make it unpressable.
  EXPECT_EQ(button.pressable, c.enabled);
}

// The cases cover the order of choice: the button's own label wins over the tooltip, the tooltip
// serves when there is no label, and disabling the button does not take its name away.
INSTANTIATE_TEST_SUITE_P(Cases, FloatingActionButtonSemantics,
                         ::testing::Values(ButtonCase{"Increment", "", true, "Increment"},
                                           ButtonCase{"Increment", "Add one", true, "Add one"},
                                           ButtonCase{"", "", true, ""},
                                           ButtonCase{"Increment", "", false, "Increment"}),
                         [](const ::testing::TestParamInfo<ButtonCase>& param) {
                           const ButtonCase& c = param.param;
                           // Builds the test's name from the kind of name expected and the enabled
                           // state: a label "Add one" on an enabled button gives
                           // "OwnLabelEnabled". Only the first character of a string is tested, so
                           // an empty one counts as absent. GoogleTest needs these names to be
                           // unique and free of spaces, so a new case that repeats a combination
                           // needs another part in its name.
                           return std::string(*c.semanticLabel ? "OwnLabel"
                                              : *c.tooltip     ? "Tooltip"
                                                               : "Nothing") +
                                  (c.enabled ? "Enabled" : "Disabled");
                         });

}  // namespace
}  // namespace brisk
