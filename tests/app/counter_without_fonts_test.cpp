// The counter application on a machine with no fonts at all: every text keeps a sane box inside the
// window, at its style's line height, and shows something (boxes) where glyphs would be.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "host/app_entry.h"
#include "host/headless/headless_host.h"
#include "paint/fonts.h"
#include "testing/counter_app.h"
#include "testing/node_lookup.h"

namespace brisk {
namespace {

using testing::findNode;
using testing::windowRect;

constexpr Size kWindow{800, 600};
constexpr Color kButton{0xFFEBDDFF};

// Fontconfig reads FONTCONFIG_FILE once, at its first use; this binary runs nothing before it.
const std::string kEmptyConfig = [] {
  const std::string path = ::testing::TempDir() + "no-fonts.conf";
  std::ofstream(path) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  setenv("FONTCONFIG_FILE", path.c_str(), 1);
  return path;
}();

bool inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
         inner.bottom() <= outer.bottom();
}

TEST(CounterWithoutFonts, keeps_every_text_on_screen_at_its_line_height_and_draws_its_glyphs_as_boxes) {
  ASSERT_FALSE(anyFontAvailable()) << "the font map still finds fonts with " << kEmptyConfig;
  HeadlessHost host(kWindow);
  app::main();
  host.pump();
  for (int i = 0; i < 3; ++i) host.tap(testing::counterButtonCentre(kWindow));

  const Rect window{0, 0, kWindow.width, kWindow.height};
  struct Expected {
    const char* label;
    double lineHeight;
  };
  for (const Expected& text : {Expected{"You have pushed the button this many times:", 20}, Expected{"3", 36},
                               Expected{"Brisk Demo Home Page", 28}}) {
    Node* node = findNode(host.viewTree().rootNode(), text.label);
    ASSERT_NE(node, nullptr) << text.label;
    const Rect box = windowRect(*node);
    EXPECT_TRUE(inside(box, window)) << text.label << " at " << box.x << ", " << box.y << ", " << box.width
                                     << " × " << box.height;
    EXPECT_EQ(box.height, text.lineHeight) << text.label;
    EXPECT_GT(box.width, 0) << text.label;
  }

  // The icon is a box too, not nothing: some pixel in the button is neither its fill nor its edge.
  const Point centre = testing::counterButtonCentre(kWindow);
  int ink = 0;
  for (int y = static_cast<int>(centre.y) - 12; y < centre.y + 12; ++y)
    for (int x = static_cast<int>(centre.x) - 12; x < centre.x + 12; ++x)
      if (host.pixel(x, y) != kButton) ++ink;
  EXPECT_GT(ink, 10) << "the button shows no icon";
}

}  // namespace
}  // namespace brisk
