/*
 * Checks matchesGolden on tiny images: the tolerance, the ignored rows, the files a mismatch
 * leaves and the update switch. The cases write a reference PNG where they need one, then compare
 * a render through the fixture's match(), which sets the environment for that call. An empty
 * result means a match; other text describes the failure.
 */
#include "testing/golden.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "paint/surface.h"

namespace brisk::testing {
namespace {

/// A 4 × 3 opaque image of one colour, with another in its bottom row if given.
class Image {
 public:
  // A `bottomRow` of 0 means none was given, so the whole image keeps `argb`.
  explicit Image(std::uint32_t argb, std::uint32_t bottomRow = 0) : _pixels(kWidth * kHeight, argb) {
    if (bottomRow != 0) std::fill(_pixels.end() - kWidth, _pixels.end(), bottomRow);
  }
  const Surface& surface() const { return _surface; }

 private:
  static constexpr int kWidth = 4;
  static constexpr int kHeight = 3;
  std::vector<std::uint32_t> _pixels;
  // Built on the address of the pixels, so `_pixels` has to be declared first: members are
  // initialised in that order. A row takes 4 × 4 = 16 bytes.
  Surface _surface{reinterpret_cast<std::uint8_t*>(_pixels.data()), kWidth, kHeight,
                   kWidth* static_cast<int>(sizeof(std::uint32_t))};
};

std::string contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class MatchesGolden : public ::testing::Test {
 protected:
  // The process id in the folder's name can recur, so leftovers are cleared first.
  MatchesGolden() {
    std::filesystem::remove_all(_directory);
    std::filesystem::create_directories(_directory);
  }
  ~MatchesGolden() override {
    unsetenv("BRISK_UPDATE_GOLDENS");
    std::filesystem::remove_all(_directory);
  }

  // Sets or unsets the variable on every call, so one case can switch between the two modes.
  std::string match(const Image& image, bool update, int ignoredRows = 0) {
    if (update) {
      setenv("BRISK_UPDATE_GOLDENS", "1", 1);
    } else {
      unsetenv("BRISK_UPDATE_GOLDENS");
    }
    return matchesGolden(image.surface(), reference(), output(), ignoredRows);
  }

  std::filesystem::path reference() const { return _directory / "case.png"; }
  std::filesystem::path output() const { return _directory / "out"; }

 private:
  // One folder per process: CTest runs these cases side by side, and other checkouts may run them too.
  std::filesystem::path _directory =
      std::filesystem::path(::testing::TempDir()) / ("brisk-golden-test-" + std::to_string(getpid()));
};

TEST_F(MatchesGolden, a_render_within_the_tolerance_matches_and_leaves_the_reference_alone) {
  Image(0xFF204060).surface().writePng(reference().string());
  const std::string before = contents(reference());
  for (const bool update : {false, true}) {
    // Each colour channel is off by exactly 2 (0x20 to 0x22, for one), the most that still
    // matches. Even with updating on, a match must not rewrite the file.
    EXPECT_EQ(match(Image(0xFF224262), update), "") << "update " << update;
    EXPECT_EQ(contents(reference()), before);
  }
}

TEST_F(MatchesGolden, a_differing_render_fails_and_leaves_the_actual_and_a_diff_image) {
  Image(0xFF204060).surface().writePng(reference().string());
  const std::string before = contents(reference());
  const std::string mismatch = match(Image(0xFF204064), false);
  // Only blue differs, 0x64 against 0x60, which is 4, and it does so in all 4 × 3 = 12 pixels.
  EXPECT_NE(mismatch.find("12 pixels differ by more than 2 (largest 4)"), std::string::npos) << mismatch;
  EXPECT_EQ(contents(reference()), before);
  EXPECT_TRUE(std::filesystem::exists(output() / "case.actual.png"));
  EXPECT_TRUE(std::filesystem::exists(output() / "case.diff.png"));
}

TEST_F(MatchesGolden, only_the_rows_above_the_ignored_bottom_rows_count) {
  Image(0xFF204060).surface().writePng(reference().string());
  const Image cursorInTheBottomRow(0xFF204060, 0xFF000000);
  EXPECT_NE(match(cursorInTheBottomRow, false), "");
  EXPECT_EQ(match(cursorInTheBottomRow, false, 1), "");
  // Black also differs in the two rows that still count, so ignoring one cannot hide it.
  EXPECT_NE(match(Image(0xFF000000), false, 1), "");
}

TEST_F(MatchesGolden, the_update_switch_rewrites_the_reference_but_still_fails_the_run) {
  struct Case {
    const char* what;
    bool referenceExists;
  };
  for (const Case& c : {Case{"differing reference", true}, Case{"missing reference", false}}) {
    // The first round leaves a rewritten reference behind, which would spoil the "missing" round.
    std::filesystem::remove(reference());
    if (c.referenceExists) Image(0xFF204060).surface().writePng(reference().string());
    const Image render(0xFF806040);
    EXPECT_NE(match(render, true), "") << c.what;
    EXPECT_EQ(match(render, false), "") << c.what << ": the next run passes against the rewritten reference";
  }
}

}  // namespace
}  // namespace brisk::testing
