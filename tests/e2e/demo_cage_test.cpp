// The shipped program on cage, nested in the private X server (tests/e2e/nested_session_test.h). cage
// offers xdg-decoration, and the program asks it for decorations, but cage answers that the window is to
// decorate itself: the program gives its window the decorations it draws itself, a title bar, before it
// has shown anything. cage shows the window maximized over its whole output, and its title bar above the
// output.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/nested_cage.h"
#include "testing/test_desktop.h"
#include "tests/e2e/nested_session_test.h"

namespace brisk {
namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::NestedCage;

class DemoOnCageTest : public testing::NestedSessionTest<NestedCage> {
 protected:
  void SetUp() override {
    if (!testing::isOnPath("cage") || !testing::isOnPath("Xwayland"))
      GTEST_SKIP() << "cage or Xwayland, which it needs, is not installed (scripts/setup installs them)";
    compositor = std::make_unique<NestedCage>(display());
    restPointer();
  }
};

// The decorations it draws are its own to take down: it ends with nothing left (the sanitizers' leak check)
// and nothing on standard error.
TEST_F(DemoOnCageTest, fills_the_output_and_a_termination_signal_ends_the_process_with_status_zero) {
  demo = std::make_unique<ChildProcess>(BRISK_DEMO_PROGRAM, session());
  // The content spans the output; cage leaves the title bar above the output's top.
  ASSERT_TRUE(appBarCorner([](Point at) { return at == Point{NestedCage::kWidth - 1, 0}; }));
  kill(demo->pid(), SIGTERM);
  EXPECT_EQ(demo->waitForExit(20s), 0) << "stderr: " << demo->standardError();
  EXPECT_EQ(demo->standardError(), "");
}

// The protocol as the program speaks it (WAYLAND_DEBUG). Told that it is to decorate itself before it has
// attached anything, the program takes down the toplevel it made, in the order the protocol asks, and makes
// the same surface a toplevel again that it decorates itself, without asking cage for decorations again.
TEST_F(DemoOnCageTest,
       told_to_decorate_itself_before_showing_anything_it_makes_its_surface_a_toplevel_again) {
  std::vector<testing::EnvironmentChange> environment = session();
  environment.push_back({"WAYLAND_DEBUG", "client"});
  demo = std::make_unique<ChildProcess>(BRISK_DEMO_PROGRAM, environment);
  const std::regex role(R"(get_xdg_surface\(new id (xdg_surface@\d+), (wl_surface@\d+)\))");
  // Each time the surface is given a toplevel role: where, the xdg_surface, and the surface.
  struct Role {
    std::size_t at;
    std::string xdgSurface;
    std::string surface;
  };
  const auto roles = [&](const std::string& log) {
    std::vector<Role> found;
    for (auto match = std::sregex_iterator(log.begin(), log.end(), role); match != std::sregex_iterator();
         ++match)
      found.push_back({static_cast<std::size_t>(match->position()), (*match)[1], (*match)[2]});
    return found;
  };
  ASSERT_TRUE(testing::waitUntil(
      [&] {
        const std::string& log = demo->standardError();
        const std::vector<Role> found = roles(log);
        return found.size() >= 2 && log.find(found[1].surface + ".attach(", found[1].at) != std::string::npos;
      },
      kStartTimeout))
      << demo->standardError();
  kill(demo->pid(), SIGTERM);
  EXPECT_EQ(demo->waitForExit(20s), 0) << "under the sanitizers, a leaked proxy: " << demo->standardError();

  const std::string log = demo->standardError();
  const std::vector<Role> found = roles(log);
  ASSERT_EQ(found.size(), 2u) << log;
  const Role& own = found[0];
  const Role& drawn = found[1];
  EXPECT_EQ(drawn.surface, own.surface) << "another surface became the toplevel";
  EXPECT_EQ(log.find(own.surface + ".attach("), log.find(own.surface + ".attach(", drawn.at))
      << "a buffer was attached before the surface was a toplevel again";
  std::smatch toplevel;
  ASSERT_TRUE(std::regex_search(
      log, toplevel, std::regex(own.xdgSurface + R"(\.get_toplevel\(new id (xdg_toplevel@\d+)\))")));
  std::smatch decoration;
  ASSERT_TRUE(
      std::regex_search(log, decoration,
                        std::regex(R"(get_toplevel_decoration\(new id (zxdg_toplevel_decoration_v1@\d+), )" +
                                   toplevel[1].str())));
  EXPECT_EQ(log.find("get_toplevel_decoration(", decoration.position() + decoration.length()),
            std::string::npos)
      << "cage was asked for decorations again";
  EXPECT_NE(log.find(decoration[1].str() + ".configure(1)"), std::string::npos) << log;

  std::size_t previous = own.at;
  for (const std::string& request : {decoration[1].str() + ".destroy()", toplevel[1].str() + ".destroy()",
                                     own.xdgSurface + ".destroy()"}) {
    const std::size_t next = log.find(request, previous);
    EXPECT_LT(next, drawn.at) << request
                              << " is missing, out of order or after the surface was a toplevel again:\n"
                              << log.substr(own.at);
    previous = next;
  }
}

}  // namespace
}  // namespace brisk
