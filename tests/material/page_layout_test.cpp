/*
 * Lays out whole pages in an 800 × 600 headless window and checks where the app bar's title and
 * the floating action button end up. Small views wrap a page in a given text direction or platform
 * style, so the result does not depend on the machine. The tests create the host, run the app and
 * pump before they look up nodes, because the boxes they compare come from a finished layout.
 */
#include <gtest/gtest.h>

#include "host/headless/headless_host.h"
#include "material/material.h"
#include "testing/node_lookup.h"
#include "tests/material/button_page.h"

namespace brisk {
namespace {

using testing::findNode;
using testing::windowRect;

class SingleTextPage final : public StatelessView {
 public:
  explicit SingleTextPage(TextDirection direction) : _direction(direction) {}
  Child build(BuildContext&) const override {
    return AppLocale({.locale = "ar", .textDirection = _direction},
                     PageLayout({.appBar = AppBar({.title = Text("Title")}),
                                 .floatingActionButton =
                                     FloatingActionButton({.tooltip = "Add", .child = Icon(Icons::add)})}));
  }

 private:
  TextDirection _direction;
};

TEST(PageLayoutDirection, right_to_left_puts_the_button_bottom_left_and_the_title_at_the_right) {
  HeadlessHost host({800, 600});
  runApplication(SingleTextPage(TextDirection::rtl));
  host.pump();
  Node* root = host.viewTree().rootNode();
  // The button is 56 square and 16 from the left and bottom edges: its top is 600 − 16 − 56 = 528,
  // written as 600 − 72.
  EXPECT_EQ(windowRect(*findNode(root, "Add", SemanticRole::button)), (Rect{16, 600 - 72, 56, 56}));
  EXPECT_EQ(windowRect(*findNode(root, "Title", SemanticRole::text)).right(), 800 - 16);
}

class PlatformTitlePage final : public StatelessView {
 public:
  PlatformTitlePage(PlatformStyle platform, std::optional<bool> centerTitle)
      : _platform(platform), _centerTitle(centerTitle) {}
  Child build(BuildContext&) const override {
    AppTheme theme = AppTheme::fromSeed(testing::kTestSeed);
    // Overrides the platform that came with the seed; this has to happen before the theme is moved
    // into the tree.
    theme.platform = _platform;
    return Theme(std::move(theme),
                 PageLayout({.appBar = AppBar({.title = Text("Title"), .centerTitle = _centerTitle})}));
  }

 private:
  PlatformStyle _platform;
  std::optional<bool> _centerTitle;
};

TEST(AppBarTitle, is_centred_on_macos_and_at_the_start_elsewhere_unless_the_app_says) {
  struct Case {
    PlatformStyle platform;
    // Unset leaves the choice to the platform; true or false is the app's own choice and wins over
    // it.
    std::optional<bool> centerTitle;
    bool centred;
  };
  // The first three cases show the platform defaults, the last two an app overruling them in
  // either direction.
  for (const Case& c :
       {Case{PlatformStyle::linuxDesktop, std::nullopt, false},
        Case{PlatformStyle::windows, std::nullopt, false}, Case{PlatformStyle::macos, std::nullopt, true},
        Case{PlatformStyle::macos, false, false}, Case{PlatformStyle::linuxDesktop, true, true}}) {
    HeadlessHost host({800, 600});
    runApplication(PlatformTitlePage(c.platform, c.centerTitle));
    host.pump();
    const Rect title = windowRect(*findNode(host.viewTree().rootNode(), "Title", SemanticRole::text));
    if (c.centred) {
      // The centre is worked out from a text width that may be fractional, hence the comparison
      // that allows for rounding.
      EXPECT_DOUBLE_EQ(title.center().x, 400) << static_cast<int>(c.platform);
    } else {
      EXPECT_EQ(title.x, 16) << static_cast<int>(c.platform);
    }
    EXPECT_EQ(host.pixel(400, 4), Color(AppTheme::fromSeed(testing::kTestSeed).colorScheme.surface))
        << "without a background colour the bar is surface";
  }
}

}  // namespace
}  // namespace brisk
