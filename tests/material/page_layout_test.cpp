#include <gtest/gtest.h>

#include "host/headless/headless_host.h"
#include "tests/material/node_lookup.h"
#include "tests/material/sample_page.h"

namespace brisk {
namespace {

using testing::findNode;
using testing::kSampleTitle;
using testing::kSampleTooltip;
using testing::sampleApp;
using testing::windowRect;

constexpr const char* kMessage = "You have pushed the button this many times:";

class SamplePageLayout : public ::testing::Test {
 protected:
  void start(Size size) {
    _host = std::make_unique<HeadlessHost>(size);
    runApplication(sampleApp());
    _host->pump();
  }

  Rect textRect(const std::string& text) const {
    const Node* node = findNode(_host->viewTree().rootNode(), SemanticRole::text, text);
    EXPECT_NE(node, nullptr) << "no text \"" << text << "\"";
    return node ? windowRect(*node) : Rect{};
  }

  Rect buttonRect() const {
    const Node* node = findNode(_host->viewTree().rootNode(), SemanticRole::button, kSampleTooltip);
    EXPECT_NE(node, nullptr) << "no button labelled \"" << kSampleTooltip << "\"";
    return node ? windowRect(*node) : Rect{};
  }

  std::unique_ptr<HeadlessHost> _host;
};

TEST_F(SamplePageLayout, appBarIs64PixelsHighAcrossTheWholeWidth) {
  start({800, 600});
  const Color bar = _host->pixel(0, 0);
  EXPECT_EQ(bar, Color(0xFFD3BCFD));
  for (const int x : {0, 400, 799}) {
    EXPECT_EQ(_host->pixel(x, 63), bar) << "x " << x;
    EXPECT_NE(_host->pixel(x, 64), bar) << "x " << x;
  }
}

TEST_F(SamplePageLayout, titleStarts16FromTheStartEdgeAndIsCentredInTheBar) {
  start({800, 600});
  const Rect title = textRect(kSampleTitle);
  EXPECT_EQ(title.x, 16);
  EXPECT_EQ(title.height, 28) << "title large line height";
  EXPECT_EQ(title.center().y, 32);
}

TEST_F(SamplePageLayout, textLinesAreAsHighAsTheTypeScaleSays) {
  start({800, 600});
  EXPECT_EQ(textRect(kMessage).height, 20) << "body medium";
  EXPECT_EQ(textRect("0").height, 36) << "headline medium";
}

TEST_F(SamplePageLayout, floatingActionButtonSitsInTheBottomEndCornerAtAnySize) {
  for (const Size size : {Size{800, 600}, Size{1024, 768}, Size{360, 640}}) {
    start(size);
    EXPECT_EQ(buttonRect(), (Rect{size.width - 72, size.height - 72, 56, 56}))
        << size.width << "x" << size.height;
  }
}

TEST_F(SamplePageLayout, afterAResizeTheButtonFollowsTheCornerAndTheTextsStayCentred) {
  start({800, 600});
  _host->resize({1000, 500}, 1.0);

  EXPECT_EQ(buttonRect(), (Rect{1000 - 72, 500 - 72, 56, 56}));
  const Rect message = textRect(kMessage);
  const Rect count = textRect("0");
  EXPECT_DOUBLE_EQ(message.center().x, 500);
  EXPECT_DOUBLE_EQ(count.center().x, 500);
  // The body is the window below the bar; the two lines together sit in its middle.
  EXPECT_DOUBLE_EQ((message.y + count.bottom()) / 2, 64 + (500 - 64) / 2.0);
  EXPECT_EQ(_host->pixel(999, 499), Color(0xFFFEF7FF)) << "the new area is painted as page";
  EXPECT_EQ(_host->pixel(1000 - 72 + 6, 500 - 72 + 28), Color(0xFFEBDDFF))
      << "the button is painted at its new place";
}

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

TEST(PageLayoutDirection, rightToLeftPutsTheButtonBottomLeftAndTheTitleAtTheRight) {
  HeadlessHost host({800, 600});
  runApplication(SingleTextPage(TextDirection::rtl));
  host.pump();
  Node* root = host.viewTree().rootNode();
  EXPECT_EQ(windowRect(*findNode(root, SemanticRole::button, "Add")), (Rect{16, 600 - 72, 56, 56}));
  EXPECT_EQ(windowRect(*findNode(root, SemanticRole::text, "Title")).right(), 800 - 16);
}

class PlatformTitlePage final : public StatelessView {
 public:
  PlatformTitlePage(PlatformStyle platform, std::optional<bool> centerTitle)
      : _platform(platform), _centerTitle(centerTitle) {}
  Child build(BuildContext&) const override {
    AppTheme theme = AppTheme::fromSeed(testing::kSampleSeed);
    theme.platform = _platform;
    return Theme(std::move(theme),
                 PageLayout({.appBar = AppBar({.title = Text("Title"), .centerTitle = _centerTitle})}));
  }

 private:
  PlatformStyle _platform;
  std::optional<bool> _centerTitle;
};

TEST(AppBarTitle, isCentredOnMacosAndAtTheStartElsewhereUnlessTheAppSays) {
  struct Case {
    PlatformStyle platform;
    std::optional<bool> centerTitle;
    bool centred;
  };
  for (const Case& c :
       {Case{PlatformStyle::linux, std::nullopt, false}, Case{PlatformStyle::windows, std::nullopt, false},
        Case{PlatformStyle::macos, std::nullopt, true}, Case{PlatformStyle::macos, false, false},
        Case{PlatformStyle::linux, true, true}}) {
    HeadlessHost host({800, 600});
    runApplication(PlatformTitlePage(c.platform, c.centerTitle));
    host.pump();
    const Rect title = windowRect(*findNode(host.viewTree().rootNode(), SemanticRole::text, "Title"));
    if (c.centred) {
      EXPECT_DOUBLE_EQ(title.center().x, 400) << static_cast<int>(c.platform);
    } else {
      EXPECT_EQ(title.x, 16) << static_cast<int>(c.platform);
    }
    EXPECT_EQ(host.pixel(400, 4), Color(AppTheme::fromSeed(testing::kSampleSeed).colorScheme.surface))
        << "without a background colour the bar is surface";
  }
}

}  // namespace
}  // namespace brisk
