/*
 * Checks which image of a cursor theme gets loaded, by writing small themes to disk and reading
 * them back through loadThemeCursor(). The suite's setup builds all themes and points XCURSOR_PATH
 * at them before the first load. The tests then tell images apart by size, hotspot and pixel
 * value, and cover inheritance between themes and themes that yield no cursor.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "host/wayland/theme_cursor.h"
#include "testing/xcursor_file.h"

namespace brisk {
namespace {

namespace fs = std::filesystem;

// Names in order of preference: the second matters where a theme lacks the first.
constexpr std::array<const char*, 2> kArrowNames{"default", "left_ptr"};

// Each image's pixels are its size in the blue byte, so which one was read shows.
void writeCursor(const fs::path& path, const std::vector<testing::XcursorImage>& images) {
  std::vector<testing::XcursorImage> coloured = images;
  for (testing::XcursorImage& image : coloured)
    image.pixel = 0xFF000000u | static_cast<std::uint32_t>(image.size);
  testing::writeXcursorFile(path, coloured);
}

void writeFile(const fs::path& path, const std::string& text) {
  // An ofstream creates the file but not its directories. The temporary stream closes at the end
  // of its statement, so the text is on disk on return.
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// Themes in a directory of their own, which is all the search path holds: the cursor library reads the
// path once, so every test of a process shares it.
class ThemeCursorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test processes that run at the same time out of each other's themes,
    // which TearDownTestSuite() deletes.
    themes() = fs::path(::testing::TempDir()) / ("brisk-cursor-themes-" + std::to_string(getpid()));
    writeCursor(themes() / "brisk-sizes/cursors/default", {{24, 3, 4}, {48, 6, 8}});
    writeFile(themes() / "brisk-child/index.theme", "[Icon Theme]\nInherits=brisk-base\n");
    writeCursor(themes() / "brisk-base/cursors/left_ptr", {{32, 1, 2}});
    writeFile(themes() / "brisk-broken/cursors/default", "not a cursor");
    fs::create_directories(themes() / "brisk-empty/cursors");
    setenv("XCURSOR_PATH", themes().c_str(), 1);
  }
  static void TearDownTestSuite() { fs::remove_all(themes()); }
  static fs::path& themes() {
    static fs::path path;
    return path;
  }
};

TEST_F(ThemeCursorTest, reads_the_size_nearest_the_one_asked_for) {
  struct Case {
    int asked;
    int size;
    int hotspotX;
    int hotspotY;
  };
  // 30 lies 6 from 24 and 18 from 48, so 24 wins; 96 is beyond both and gets 48, unscaled.
  for (const Case& c : {Case{48, 48, 6, 8}, Case{24, 24, 3, 4}, Case{30, 24, 3, 4}, Case{96, 48, 6, 8}}) {
    SCOPED_TRACE(c.asked);
    const std::optional<CursorImage> arrow = loadThemeCursor(kArrowNames, "brisk-sizes", c.asked);
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->size, (PixelSize{c.size, c.size}));
    EXPECT_EQ(arrow->hotspotX, c.hotspotX);
    EXPECT_EQ(arrow->hotspotY, c.hotspotY);
    ASSERT_EQ(arrow->pixels.size(), static_cast<std::size_t>(c.size * c.size));
    EXPECT_EQ(arrow->pixels.front(), 0xFF000000u | static_cast<std::uint32_t>(c.size));
  }
}

TEST_F(ThemeCursorTest, finds_a_later_name_in_an_inherited_theme) {
  // The child theme has no cursors of its own, and its base has just "left_ptr" at size 32.
  // Finding it takes both the second name and the Inherits line, and the 24 asked for yields 32.
  const std::optional<CursorImage> arrow = loadThemeCursor(kArrowNames, "brisk-child", 24);
  ASSERT_TRUE(arrow);
  EXPECT_EQ(arrow->size, (PixelSize{32, 32}));
  EXPECT_EQ(arrow->hotspotY, 2);
}

TEST_F(ThemeCursorTest, gives_nothing_for_a_theme_without_the_cursor_or_with_a_broken_file) {
  for (const char* theme : {"brisk-empty", "brisk-broken", "brisk-not-installed"}) {
    EXPECT_FALSE(loadThemeCursor(kArrowNames, theme, 24)) << theme;
  }
}

}  // namespace
}  // namespace brisk
