/*
 * Renders the sample application at device pixel ratios 1 and 2 and checks it in two ways. One
 * compares the whole picture with a reference image, within a small tolerance; the other probes a
 * few pixels for exact colours. Each run builds its own host, starts the application and pumps it
 * before reading pixels.
 */
#include "tests/material/golden.h"

#include <gtest/gtest.h>

#include <ostream>

#include "host/headless/headless_host.h"
#include "tests/material/sample_page.h"

namespace brisk {
namespace {

using testing::matchesGolden;
using testing::sampleApp;

struct GoldenCase {
  const char* name;
  double devicePixelRatio;
};

// Names the case in test listings, instead of the bytes of the struct.
void PrintTo(const GoldenCase& c, std::ostream* out) {
  *out << c.name;
}

class SamplePageGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(SamplePageGolden, rendersLikeTheReference) {
  const GoldenCase& c = GetParam();
  HeadlessHost host({800, 600}, c.devicePixelRatio);
  runApplication(sampleApp());
  host.pump();
  // The case's name selects the reference, and any description of a mismatch shows up in the
  // failure message.
  EXPECT_EQ(matchesGolden(host.surface(), c.name), "");
}

INSTANTIATE_TEST_SUITE_P(DevicePixelRatios, SamplePageGolden,
                         ::testing::Values(GoldenCase{"sample_page_800x600_x1", 1.0},
                                           GoldenCase{"sample_page_800x600_x2", 2.0}),
                         [](const auto& param) { return param.param.devicePixelRatio == 1.0 ? "x1" : "x2"; });

// The exact role colours of the sample seed, where nothing else is painted over them.
TEST(SamplePageColours, appBarPageAndButtonShowTheirExactRoleColours) {
  // The colours are literals, not read from the theme, so a change in how roles derive from the
  // seed fails here.
  struct Probe {
    const char* what;
    int x, y;
    Color expected;
  };
  for (const double ratio : {1.0, 2.0}) {
    HeadlessHost host({800, 600}, ratio);
    runApplication(sampleApp());
    host.pump();
    // Turns logical positions into device pixels. The bar's last row is `at(64) - 1`, subtracted
    // after scaling: 63 at ratio 1, 127 at ratio 2.
    const auto at = [ratio](double logical) { return static_cast<int>(logical * ratio); };
    for (const Probe& p :
         {Probe{"app bar (inversePrimary)", at(400), at(4), Color(0xFFD3BCFD)},
          Probe{"app bar bottom row (inversePrimary)", at(400), at(64) - 1, Color(0xFFD3BCFD)},
          Probe{"page below the bar (surface)", at(400), at(64), Color(0xFFFEF7FF)},
          Probe{"page corner (surface)", at(8), at(592), Color(0xFFFEF7FF)},
          Probe{"button container (primaryContainer)", at(800 - 72 + 6), at(600 - 72 + 28),
                Color(0xFFEBDDFF)}}) {
      EXPECT_EQ(host.pixel(p.x, p.y), p.expected) << p.what << " at ratio " << ratio;
    }
  }
}

}  // namespace
}  // namespace brisk
