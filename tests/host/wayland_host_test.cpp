// The Wayland host in this process against a real compositor: weston nested in a private X server, whose
// window shows the output and whose seat takes xdotool's input.

#include "host/wayland/wayland_host.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <wayland-client.h>

#include <algorithm>
#include <memory>

#include "examples/plain_counter.h"
#include "host/desktop_session.h"
#include "host/headless/headless_host.h"
#include "testing/child_process.h"
#include "testing/nested_sway.h"
#include "testing/nested_weston.h"
#include "testing/test_desktop.h"
#include "testing/x_connection.h"
#include "tests/host/fake_settings_portal.h"
#include "tests/host/probe_box.h"
#include "tests/host/window_host_checks.h"

namespace brisk {
namespace {

using namespace std::chrono_literals;
using testing::commandOutput;
using testing::NestedSway;
using testing::NestedWeston;
using testing::Probe;
using testing::ProbeBox;
using testing::WindowImage;
using testing::XConnection;

constexpr Color kTeal{0xFF2080C0};
// The size in device pixels of weston's X window in both suites that use it, 800 × 600 at scale 1
// and 400 × 300 at scale 2, so captures and pointer moves can share it.
constexpr PixelSize kOutput{800, 600};
// weston draws the cursor into its output; resting in the bottom-left corner it covers only what lies
// below this row.
constexpr int kRowsClearOfCursor = kOutput.height - 8;

// Connects to the compositor WAYLAND_DISPLAY names at the time of the call, so becomeClient() on
// the wanted compositor has to come first. A null connection becomes an exception, which fails the
// test before a host is built on it.
std::unique_ptr<WaylandHost> openHost() {
  auto connection = WaylandConnection::connectToNamedDisplay();
  if (!connection) throw std::runtime_error("no compositor at WAYLAND_DISPLAY");
  return std::make_unique<WaylandHost>(std::move(connection),
                                       WaylandHostOptions{.applicationId = "dev.brisk.test"});
}

// The X server, session bus and weston are started once for the suite, while the tests open hosts
// of their own. The suite for scale 2 derives from this one and fills the same static members;
// that works because GoogleTest tears one suite down before it sets up the next.
class WaylandHostTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = std::make_unique<testing::XvfbServer>();
    bus = std::make_unique<testing::SessionBus>();
    // Set before weston starts and before a host is opened, so whatever looks up the session bus
    // from here on finds the private one.
    setenv("DBUS_SESSION_BUS_ADDRESS", bus->address().c_str(), 1);
    weston = std::make_unique<NestedWeston>(server->display(), NestedWeston::Options{});
    weston->becomeClient();
  }
  static void TearDownTestSuite() {
    // The reverse of the order they started in: weston is a client of the X server and has to go
    // before it.
    weston.reset();
    bus.reset();
    server.reset();
  }

  // weston follows the X pointer by its moves alone, except as it enters weston's window: leaving the
  // window first (it sits at the screen's corner) tells weston where the pointer is from then on.
  void SetUp() override {
    // (800, 600) is one past the window's last column and row, so the first move leaves it. The
    // second enters at the bottom-left pixel, row 599, clear of the 592 rows that are compared.
    xdotool("mousemove " + std::to_string(kOutput.width) + " " + std::to_string(kOutput.height) +
            " mousemove --window " + std::to_string(weston->window()) + " 0 599");
  }

  /// Opens a host showing `root` and runs its loop until the first frame is out.
  static std::unique_ptr<WaylandHost> openShowing(Child root) {
    auto host = openHost();
    runApplication(std::move(root));
    // EXPECT, not ASSERT, because a fatal assertion can't return from a function that has a value
    // to give. On a timeout the host is still handed back and the test goes on with its failure
    // recorded.
    EXPECT_TRUE(host->runUntil([&] { return host->frameCount() > 0; }, 10s)) << "no frame was drawn";
    return host;
  }

  /// Runs `host` until the output's top rows equal `reference`'s (bounded); returns how many differ.
  static int differenceAfterSettling(WaylandHost& host, const Surface& reference) {
    XConnection x(server->display());
    // -1 stands for no capture, so a caller that expects 0 fails both when pixels differ and when
    // nothing could be captured.
    int differing = -1;
    // The result is ignored on purpose: after a timeout `differing` holds the count from the last
    // capture, which says more than false would. Every call of the condition captures afresh, as
    // weston may show a frame some time after the host drew it.
    host.runUntil(
        [&] {
          const auto shot = x.capture(weston->window(), {0, 0, kOutput.width, kRowsClearOfCursor});
          differing = shot ? testing::differingPixels(*shot, reference) : -1;
          return differing == 0;
        },
        10s);
    return differing;
  }

  static std::string xdotool(const std::string& arguments) {
    // DISPLAY is set for this one command, so input goes to the private server and not to a
    // desktop the tests run on. The timeout keeps a stuck xdotool from hanging the suite.
    return commandOutput("DISPLAY=" + server->display() + " timeout 10 xdotool " + arguments);
  }

  static inline std::unique_ptr<testing::XvfbServer> server;
  static inline std::unique_ptr<testing::SessionBus> bus;
  static inline std::unique_ptr<NestedWeston> weston;
};

TEST_F(WaylandHostTest, paints_the_root_view_at_the_size_the_compositor_gives) {
  const auto host = openShowing(ProbeBox({.color = kTeal}));
  // The kiosk shell shows every window fullscreen.
  EXPECT_EQ(host->viewTree().logicalSize(), (Size{800, 600}));
  EXPECT_EQ(host->devicePixelRatio(), 1.0);

  // The same view drawn without a compositor gives the expected pixels, so the comparison needs no
  // stored image.
  HeadlessHost reference({800, 600});
  reference.viewTree().attach(ProbeBox({.color = kTeal}));
  reference.pump();
  EXPECT_EQ(differenceAfterSettling(*host, reference.surface()), 0);
}

TEST_F(WaylandHostTest, the_example_screen_looks_the_same_as_in_the_headless_host) {
  HeadlessHost reference({800, 600});
  reference.viewTree().attach(examples::PlainCounter());
  reference.pump();

  const auto host = openShowing(examples::PlainCounter());
  EXPECT_EQ(differenceAfterSettling(*host, reference.surface()), 0);
}

TEST_F(WaylandHostTest, pointer_and_keys_from_the_seat_reach_the_tree) {
  // Declared before the host so that it outlives it: the box in the host's tree keeps a pointer to
  // it.
  Probe probe;
  const auto host = openShowing(ProbeBox(
      {.color = kTeal, .handlesPointer = true, .wantsHover = true, .focusable = true, .probe = &probe}));
  const std::string window = std::to_string(weston->window());

  // The compositor moves the pointer's focus when it next repaints, so a click only counts once it has.
  xdotool("mousemove --window " + window + " 120 80");
  ASSERT_TRUE(host->runUntil([&] { return !probe.hovered.empty(); }, 10s)) << "the pointer never entered";
  xdotool("click 1");
  // Waiting for the release means the press has been recorded too. The press is then searched for,
  // since other pointer events may come before it.
  ASSERT_TRUE(host->runUntil(
      [&] { return !probe.pointer.empty() && probe.pointer.back().phase == PointerPhase::up; }, 10s));
  const auto down = std::find_if(probe.pointer.begin(), probe.pointer.end(),
                                 [](const PointerEvent& event) { return event.phase == PointerPhase::down; });
  ASSERT_NE(down, probe.pointer.end());
  EXPECT_EQ(down->position, (Point{120, 80})) << "surface coordinates are logical pixels";
  EXPECT_EQ(down->buttons, 1);
  // A single true: the pointer entered once, and the click didn't make it leave and enter again.
  EXPECT_EQ(probe.hovered, std::vector<bool>{true});

  xdotool("key Tab");
  ASSERT_TRUE(host->runUntil([&] { return !probe.focused.empty(); }, 10s)) << "Tab did not move the focus";
  EXPECT_TRUE(host->viewTree().windowActive()) << "a window with the keyboard is the active one";
  xdotool("key space");
  // One press and one release. That the first key is space also shows that the Tab which moved the
  // focus here was not delivered to the box as well.
  ASSERT_TRUE(host->runUntil([&] { return probe.keys.size() >= 2; }, 10s));
  EXPECT_EQ(probe.keys[0].key, KeyCode::space);
  EXPECT_TRUE(probe.keys[0].pressed);
  EXPECT_FALSE(probe.keys[1].pressed);

  testing::expectKeysGoToScreenReadersFirst(*host, probe, [&] { xdotool("key space"); });
}

TEST_F(WaylandHostTest, an_idle_window_sleeps_until_a_timer_is_due) {
  const auto host = openShowing(ProbeBox({.color = kTeal}));
  testing::expectIdleLoopSleepsUntilATimerIsDue(*host);
}

TEST_F(WaylandHostTest, animation_frames_come_when_the_compositor_asks_in_reused_buffers) {
  const auto host = openShowing(ProbeBox({.color = kTeal}));
  // Every frame repaints a corner, so every frame is presented.
  const auto ticker = host->scheduler().addTicker([&](TimePoint) {
    host->viewTree().addDamage({0, 0, 10, 10});
  });
  // Both counters have run since the host opened, so the checks below use the difference from
  // these starting values.
  const int frames = host->frameCount();
  const int asked = host->framesAskedFor();
  int turns = 0;
  ASSERT_TRUE(host->runUntil(
      [&] {
        ++turns;
        return host->frameCount() - frames >= 20;
      },
      60s))
      << "an animation must keep frames coming without input";
  host->scheduler().removeTicker(ticker);

  // For 20 frames at least 19 requests must have come in the same span. The one to spare allows
  // for a request that was counted just before the starting values were read.
  EXPECT_LE(host->frameCount() - frames, host->framesAskedFor() - asked + 1)
      << "a frame was drawn before the compositor asked for it";
  // `turns` counts how often the loop asked the condition. Two turns a frame and 10 to spare make
  // 50 for 20 frames, which a loop that polls between frames would soon exceed.
  EXPECT_LE(turns, 2 * 20 + 10) << "between frames the loop must sleep, not poll";
  EXPECT_LE(host->buffersMade(), BufferRing::kMaxBuffers) << "a buffer made for each frame, not reused";
}

TEST_F(WaylandHostTest, in_a_desktop_session_follows_the_portals_colour_scheme_and_animations_while_running) {
  // Started before the host and declared first, so the portal is there when the session opens and
  // is still there when it closes.
  testing::FakeSettingsPortal portal(bus->address(), 1);
  DesktopSession session(openShowing(ProbeBox({.color = kTeal})));
  testing::expectFollowsThePortalsSettings(session, portal);
}

TEST_F(WaylandHostTest, a_compositor_that_goes_away_ends_the_loop_with_one_line) {
  // A second weston on the same X server, so stopping it leaves the suite's own running for the
  // other tests.
  NestedWeston doomed(server->display(), {});
  doomed.becomeClient();
  const auto host = openShowing(ProbeBox({.color = kTeal}));
  // The host is already connected to the doomed compositor and stays with it; this only points
  // later connections back at the suite's weston.
  weston->becomeClient();

  doomed.stop();
  try {
    // The condition is never true, so the loop can end only by the expected exception or by the
    // timeout, which reaches ADD_FAILURE.
    host->runUntil([] { return false; }, 10s);
    ADD_FAILURE() << "the loop went on without its compositor";
  } catch (const WaylandError& error) {
    const std::string message = error.what();
    EXPECT_TRUE(message.starts_with("lost the connection to the Wayland compositor (brisk-test)")) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

// libwayland prints lines of its own, such as the compositor's word on a rejected request; like every line
// the program prints, each is one line that starts with its name.
TEST_F(WaylandHostTest, what_libwayland_prints_is_one_line_that_starts_with_the_programs_name) {
  const auto connection = WaylandConnection::connectToNamedDisplay();
  ASSERT_TRUE(connection);
  wl_surface* surface = wl_compositor_create_surface(connection->compositor());
  ::testing::internal::CaptureStderr();
  wl_surface_set_buffer_scale(surface, 0);  // scales start at 1: a protocol error
  // libwayland only queues the request above; the roundtrip sends it, waits for the answer and
  // returns -1 on the protocol error. It therefore has to run while stderr is being captured.
  const int result = wl_display_roundtrip(connection->display());
  const std::string printed = ::testing::internal::GetCapturedStderr();
  wl_surface_destroy(surface);
  // Checked only after the capture has ended and the surface is destroyed, because a failing
  // ASSERT returns at once and would skip both.
  ASSERT_LT(result, 0) << "the compositor let a buffer scale of 0 pass";
  EXPECT_TRUE(printed.starts_with("brisk: wl_surface@")) << printed;
  EXPECT_NE(printed.find("error"), std::string::npos) << printed;
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
  EXPECT_TRUE(printed.ends_with("\n")) << printed;
}

TEST(WaylandConnection, no_compositor_is_named_or_answers_when_the_variable_says_nothing_useful) {
  const char* saved = getenv("WAYLAND_DISPLAY");
  // Copied, because the setenv and unsetenv calls below may invalidate the pointer getenv
  // returned.
  const std::string previous = saved != nullptr ? saved : "";
  // The cast gives the list a single element type; a bare nullptr beside string literals would not
  // compile.
  for (const char* value : {static_cast<const char*>(nullptr), "", "brisk-no-such-socket"}) {
    if (value == nullptr) {
      unsetenv("WAYLAND_DISPLAY");
    } else {
      setenv("WAYLAND_DISPLAY", value, 1);
    }
    EXPECT_EQ(WaylandConnection::connectToNamedDisplay(), nullptr) << (value ? value : "unset");
  }
  setenv("WAYLAND_DISPLAY", previous.c_str(), 1);
}

// Only the setup differs. The teardown, the pointer's starting place and the helpers are
// inherited, and they fit because 400 × 300 at scale 2 is again 800 × 600 device pixels.
class WaylandHostAtScaleTwoTest : public WaylandHostTest {
 protected:
  static void SetUpTestSuite() {
    server = std::make_unique<testing::XvfbServer>();
    bus = std::make_unique<testing::SessionBus>();
    setenv("DBUS_SESSION_BUS_ADDRESS", bus->address().c_str(), 1);
    weston = std::make_unique<NestedWeston>(server->display(),
                                            NestedWeston::Options{.width = 400, .height = 300, .scale = 2});
    weston->becomeClient();
  }
};

TEST_F(WaylandHostAtScaleTwoTest, draws_every_device_pixel_as_the_headless_host_does_at_pixel_ratio_two) {
  HeadlessHost reference({400, 300}, 2.0);
  reference.viewTree().attach(examples::PlainCounter());
  reference.pump();

  const auto host = openShowing(examples::PlainCounter());
  EXPECT_EQ(host->devicePixelRatio(), 2.0);
  EXPECT_EQ(host->viewTree().logicalSize(), (Size{400, 300}));
  EXPECT_EQ(differenceAfterSettling(*host, reference.surface()), 0);
}

// Here the window's first news, that its scale is not 1, fails its making.
void expectAWindowWhoseMakingFailsToLeaveNothingPointingAtItOrBehind() {
  // The caller must have made a compositor with a scale of 2 the current one: at scale 1 there
  // might be no news of the scale to fail on, and the last check would not hold.
  auto connection = WaylandConnection::connectToNamedDisplay();
  ASSERT_TRUE(connection);
  const auto failing = [] { throw WaylandError("the test's own failure"); };
  // C++ runs no destructor for an object whose constructor throws, so the window's own destructor
  // can't do the cleaning up. What had been set up by then must be released some other way, which
  // the checks below look for.
  EXPECT_THROW(
      WaylandWindow(*connection, {}, {.configured = [] {}, .scaleChanged = failing, .closeRequested = [] {}}),
      WaylandError);
  EXPECT_FALSE(connection->onOutputsChanged) << "the connection would call into the window that was not made";
  // Its surface and decorations are gone too: the sanitizer build's leak check ends the test otherwise.
  WaylandWindow second(*connection, {},
                       {.configured = [] {}, .scaleChanged = [] {}, .closeRequested = [] {}});
  // The connection still serves a new window after the failed one, and that window learns the
  // scale whose arrival made the first one fail.
  EXPECT_EQ(second.scale().devicePixelRatio(), 2.0);
}

TEST_F(WaylandHostAtScaleTwoTest, a_window_whose_making_fails_leaves_nothing_pointing_at_it_or_behind) {
  expectAWindowWhoseMakingFailsToLeaveNothingPointingAtItOrBehind();
}

// sway decorates windows itself (xdg-decoration), so the window draws no decorations of its own.
class WaylandHostOnSwayAtScaleTwoTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Without sway both pointers stay null: SetUp then skips each test before its body runs, and
    // resetting a null pointer in the teardown does nothing.
    if (!testing::isOnPath("sway")) return;
    server = std::make_unique<testing::XvfbServer>();
    sway = std::make_unique<NestedSway>(server->display(),
                                        NestedSway::Options{.width = 400, .height = 300, .scale = 2});
    sway->becomeClient();
  }
  static void TearDownTestSuite() {
    sway.reset();
    server.reset();
  }
  void SetUp() override {
    if (!sway) GTEST_SKIP() << "sway is not installed (scripts/setup installs it)";
  }

  static inline std::unique_ptr<testing::XvfbServer> server;
  static inline std::unique_ptr<NestedSway> sway;
};

TEST_F(WaylandHostOnSwayAtScaleTwoTest, a_window_whose_making_fails_leaves_nothing_pointing_at_it_or_behind) {
  expectAWindowWhoseMakingFailsToLeaveNothingPointingAtItOrBehind();
}

}  // namespace
}  // namespace brisk
