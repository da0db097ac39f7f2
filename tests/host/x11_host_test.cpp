// The X11 host in this process against a private Xvfb: what window managers read of its window, its
// pixels next to the headless host's, input, its sleep, a live change of pixel ratio, and how it ends.

#include "host/x11/x11_host.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cmath>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "examples/plain_counter.h"
#include "host/desktop_session.h"
#include "host/headless/headless_host.h"
#include "host/no_display_error.h"
#include "testing/node_lookup.h"
#include "testing/presented_frames.h"
#include "testing/process_maps.h"
#include "testing/test_desktop.h"
#include "testing/x_connection.h"
#include "testing/xsettings_daemon.h"
#include "tests/host/fake_settings_portal.h"
#include "tests/host/probe_box.h"
#include "tests/host/recording_accessibility.h"
#include "tests/host/window_host_checks.h"

namespace brisk {
namespace {

using namespace std::chrono_literals;
using testing::commandOutput;
using testing::Probe;
using testing::ProbeBox;
using testing::SessionBus;
using testing::WindowImage;
using testing::XConnection;
using testing::XvfbServer;

constexpr Color kTeal{0xFF2080C0};
constexpr char kTitle[] = "Brisk X11 host test";
// A two-by-two icon: width, height, then four pixels.
constexpr std::uint32_t kIcon[] = {2, 2, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF};

// Connects to whatever DISPLAY names at the time of the call, so a test sets the variable, and any
// resources the first frame should obey, beforehand. The host comes back without content.
std::unique_ptr<X11Host> openHost(Size logicalSize = {800, 600}) {
  auto host = std::make_unique<X11Host>(
      x11::Connection::connectToDisplay(),
      X11HostOptions{.size = logicalSize, .applicationId = "dev.brisk.test", .icon = kIcon});
  host->viewTree().setTitle(kTitle);
  return host;
}

/// Opens a host showing `root` and runs its loop until the first frame is on screen.
std::unique_ptr<X11Host> openShowing(Child root, Size logicalSize = {800, 600}) {
  // The host has to exist before runApplication(), which is handed the root but no host.
  auto host = openHost(logicalSize);
  runApplication(std::move(root));
  // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that returns a
  // value. A test may therefore go on with a host that has drawn nothing.
  EXPECT_TRUE(host->runUntil([&] { return host->frameCount() > 0; }, 60s)) << "no frame was drawn";
  return host;
}

// Reads the pixels back from the server over a connection of its own, so it shows what really
// reached the screen, not what the host believes it drew. A failed read throws, which ends the
// test.
WindowImage screenshot(const X11Host& host) {
  XConnection x(getenv("DISPLAY"));
  const auto shot = x.captureWindow(host.window());
  if (!shot) throw std::runtime_error("could not read the window");
  return *shot;
}

/// Runs `host` until its window shows what `reference` shows (bounded); returns how many pixels differ.
int differenceAfterSettling(X11Host& host, const Surface& reference) {
  // Stays -1 if no comparison was ever made, so that case can't pass for a match.
  int differing = -1;
  // Comparing inside the condition keeps the host's loop turning, so frames still under way can
  // reach the window between screenshots. On a timeout the count of the last comparison is
  // returned, which is why the result of runUntil() isn't needed.
  host.runUntil(
      [&] {
        differing = testing::differingPixels(screenshot(host), reference);
        return differing == 0;
      },
      30s);
  return differing;
}

/// Another program on the same display, speaking XCB.
struct OtherClient {
  // Null arguments make XCB take the display and screen from DISPLAY, so this joins the server the
  // host under test uses.
  OtherClient() : c(xcb_connect(nullptr, nullptr)) {}
  ~OtherClient() { xcb_disconnect(c); }
  xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }
  xcb_atom_t atom(const std::string& name) const {
    // The 0 asks the server to create the atom if nobody has interned it yet. XCB hands over
    // replies allocated with malloc, so the caller frees them; a null reply becomes XCB_NONE.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
  }
  /// Returns once the server has handled everything sent so far.
  void sync() const { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }

  xcb_connection_t* c;
};

std::string xprop(const X11Host& host) {
  return commandOutput("xprop -id " + std::to_string(host.window()));
}

// Loading replaces the whole resource database instead of merging into it, so each call leaves
// just the lines given. The text goes through the shell in single quotes and must not contain one
// itself.
void setResources(const std::string& resources) {
  commandOutput("echo '" + resources + "' | xrdb -nocpp -load -");
}

// One X server and one session bus serve the whole suite. Windows go away with each test's host,
// but properties of the root window outlast it and have to be cleared between tests.
class X11HostTest : public ::testing::Test {
 protected:
  // DISPLAY and the bus address must be in the environment before a test opens a host or starts a
  // tool such as xdotool, which inherits them. WAYLAND_DISPLAY is removed so that a Wayland
  // session around the test run doesn't show through.
  static void SetUpTestSuite() {
    server = std::make_unique<XvfbServer>();
    setenv("DISPLAY", server->display().c_str(), 1);
    bus = std::make_unique<SessionBus>();
    setenv("DBUS_SESSION_BUS_ADDRESS", bus->address().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
  }
  static void TearDownTestSuite() {
    bus.reset();
    server.reset();
  }
  // Without this, an Xft.dpi of 192 left by one test would open the next test's window at ratio 2.
  void TearDown() override { commandOutput("xprop -root -remove RESOURCE_MANAGER"); }

  static inline std::unique_ptr<XvfbServer> server;
  static inline std::unique_ptr<SessionBus> bus;
};

TEST_F(X11HostTest, tells_the_window_manager_its_name_class_pid_protocols_icon_and_smallest_size) {
  const auto host = openShowing(ProbeBox({.color = kTeal}));
  const std::string properties = xprop(*host);
  // Each entry is looked up as a piece of xprop's output, so other properties and their order
  // don't matter. WM_CLASS holds two strings: the instance, here the program's short name, then
  // the class, here the application id.
  for (const std::string& line : {
           std::string("WM_NAME(STRING) = \"") + kTitle + "\"",
           std::string("_NET_WM_NAME(UTF8_STRING) = \"") + kTitle + "\"",
           std::string("WM_CLASS(STRING) = \"") + program_invocation_short_name + "\", \"dev.brisk.test\"",
           "_NET_WM_PID(CARDINAL) = " + std::to_string(getpid()),
           std::string("WM_PROTOCOLS(ATOM): protocols  WM_DELETE_WINDOW, _NET_WM_PING"),
           std::string("program specified minimum size: 320 by 240"),
           std::string("_NET_WM_ICON(CARDINAL) = \tIcon (2 x 2):"),
       }) {
    EXPECT_NE(properties.find(line), std::string::npos) << line << " not in:\n" << properties;
  }

  // The first title was stored as STRING, which is Latin-1. This one has characters Latin-1 lacks,
  // so WM_NAME is expected to switch to UTF8_STRING.
  host->viewTree().setTitle("Zähler — 计数");
  host->runUntil([] { return false; }, 200ms);  // a turn, whose sleep sends what is queued
  // In a UTF-8 locale xprop prints the characters themselves, which lets the text be compared
  // directly.
  const std::string renamed = commandOutput("LC_ALL=C.UTF-8 xprop -id " + std::to_string(host->window()));
  EXPECT_NE(renamed.find("_NET_WM_NAME(UTF8_STRING) = \"Zähler — 计数\""), std::string::npos) << renamed;
  EXPECT_NE(renamed.find("WM_NAME(UTF8_STRING) = \"Zähler — 计数\""), std::string::npos) << renamed;
}

TEST_F(X11HostTest, pointer_and_keys_reach_the_tree_and_a_press_dragged_outside_keeps_its_events) {
  Probe probe;
  const auto host = openShowing(
      ProbeBox(
          {.color = kTeal, .handlesPointer = true, .wantsHover = true, .focusable = true, .probe = &probe}),
      {300, 200});
  const std::string window = std::to_string(host->window());
  // The command finishes before the loop runs again; its events wait on the host's connection
  // until runUntil() reads them.
  commandOutput("xdotool windowfocus --sync " + window + " mousemove --window " + window + " 120 80 click 1");
  ASSERT_TRUE(host->runUntil(
      [&] { return !probe.pointer.empty() && probe.pointer.back().phase == PointerPhase::up; }, 10s));
  // Moves may come before the press, so the press is searched for instead of being expected first.
  const auto down = std::find_if(probe.pointer.begin(), probe.pointer.end(),
                                 [](const PointerEvent& event) { return event.phase == PointerPhase::down; });
  ASSERT_NE(down, probe.pointer.end());
  EXPECT_EQ(down->position, (Point{120, 80}));
  EXPECT_EQ(down->buttons, 1);
  // One entry: the pointer came in once and hasn't left.
  EXPECT_EQ(probe.hovered, std::vector<bool>{true});

  // Out of the window with the button held, and released there: the tree hears every step, and the leave
  // only after the release.
  probe.pointer.clear();
  // The window is 300 wide, so x = 400 is outside it. X sends pointer events to the window where
  // the button went down until it is released, which is how the move and the release still arrive.
  commandOutput("xdotool mousedown 1 mousemove --window " + window + " 400 80 mouseup 1");
  // The hover record was not cleared and still ends in true, so waiting for false at its end waits
  // for the leave.
  ASSERT_TRUE(host->runUntil([&] { return !probe.hovered.empty() && !probe.hovered.back(); }, 10s));
  std::vector<PointerPhase> phases;
  for (const PointerEvent& event : probe.pointer) phases.push_back(event.phase);
  ASSERT_FALSE(phases.empty());
  EXPECT_EQ(phases.front(), PointerPhase::down);
  EXPECT_NE(std::find(phases.begin(), phases.end(), PointerPhase::up), phases.end()) << "the release outside";
  EXPECT_EQ(probe.pointer.back().phase, PointerPhase::up);
  EXPECT_EQ(probe.pointer.back().position, (Point{400, 80}));

  commandOutput("xdotool key --window " + window + " Tab");
  ASSERT_TRUE(host->runUntil([&] { return !probe.focused.empty(); }, 10s)) << "Tab did not move the focus";
  EXPECT_TRUE(host->viewTree().windowActive()) << "a window with the keyboard is the active one";
  commandOutput("xdotool key --window " + window + " space");
  // One stroke of the space bar makes two records, the press and the release, so waiting for the
  // first alone could read past the end below.
  ASSERT_TRUE(host->runUntil([&] { return probe.keys.size() >= 2; }, 10s));
  EXPECT_EQ(probe.keys[0].key, KeyCode::space);
  EXPECT_TRUE(probe.keys[0].pressed);
  EXPECT_FALSE(probe.keys[0].repeat);
  EXPECT_FALSE(probe.keys[1].pressed);

  testing::expectKeysGoToScreenReadersFirst(
      *host, probe, [&] { commandOutput("xdotool key --window " + window + " space"); });
}

TEST_F(X11HostTest, tells_screen_readers_where_its_window_is_on_the_screen_and_at_what_scale) {
  // Set before the host opens, so it starts at 192 / 96 = 2 rather than changing to it.
  setResources("Xft.dpi: 192");
  const auto host = openShowing(ProbeBox({.color = kTeal}), {300, 200});
  testing::RecordingAccessibility screenReader;
  host->setAccessibility(&screenReader);
  // The position is told as soon as the screen reader is attached, before any turn of the loop.
  // The assertion also guards the dereferences that follow.
  ASSERT_TRUE(screenReader.geometry);
  EXPECT_EQ(*screenReader.geometry, (WindowGeometry{.screenX = 0, .screenY = 0, .scale = 2}));

  commandOutput("xdotool windowmove " + std::to_string(host->window()) + " 130 70");
  ASSERT_TRUE(host->runUntil([&] { return screenReader.geometry->screenX == 130; }, 10s));
  // The position is in screen pixels: it reads 130, 70 at scale 2 and the same again at scale 1
  // below.
  EXPECT_EQ(*screenReader.geometry, (WindowGeometry{.screenX = 130, .screenY = 70, .scale = 2}));

  // The pixel ratio changes the scale; the window stays where it is.
  setResources("Xft.dpi: 96");
  ASSERT_TRUE(host->runUntil([&] { return screenReader.geometry->scale == 1; }, 10s));
  EXPECT_EQ(*screenReader.geometry, (WindowGeometry{.screenX = 130, .screenY = 70, .scale = 1}));
  // The recorder is declared after the host and so destroyed before it; detaching keeps the host
  // from holding a pointer to a dead object.
  host->setAccessibility(nullptr);
}

TEST_F(X11HostTest, an_idle_window_sleeps_until_a_timer_is_due) {
  const auto host = openShowing(ProbeBox({.color = kTeal}));
  testing::expectIdleLoopSleepsUntilATimerIsDue(*host);
}

TEST_F(X11HostTest, animation_wakes_the_loop_once_for_each_frame) {
  const auto host = openShowing(ProbeBox({.color = kTeal}));
  testing::expectAnimationWakesTheLoopOnceForEachFrame(*host);
}

TEST_F(X11HostTest, a_task_posted_from_another_thread_wakes_the_sleeping_loop) {
  const auto host = openShowing(ProbeBox({.color = kTeal}));
  testing::expectATaskPostedFromAnotherThreadWakesTheSleepingLoop(*host);
}

TEST_F(X11HostTest, in_a_desktop_session_follows_the_portals_colour_scheme_and_animations_while_running) {
  // Started before the session so that it can answer the first question, and declared first so
  // that it outlives the session, which takes over the host.
  testing::FakeSettingsPortal portal(bus->address(), 1);
  DesktopSession session(openShowing(ProbeBox({.color = kTeal})));
  testing::expectFollowsThePortalsSettings(session, portal);
}

TEST_F(X11HostTest, repaints_everything_at_the_new_size_when_resized) {
  const auto host = openShowing(ProbeBox({.color = kTeal}));
  // The minimum size of a window is a hint to window managers; the X server itself doesn't enforce
  // it, so 300 by 200 can be set directly.
  commandOutput("xdotool windowsize " + std::to_string(host->window()) + " 300 200");
  // Counted before the loop has run again, so a frame drawn in answer to the resize is sure to
  // exceed it.
  const int frames = host->frameCount();
  ASSERT_TRUE(host->runUntil(
      [&] {
        return host->viewTree().logicalSize() == Size{300, 200} && host->frameCount() > frames;
      },
      60s));
  const WindowImage shot = screenshot(*host);
  ASSERT_EQ(shot.area.width, 300);
  // The last pixel of the new area: a frame painted at a smaller size would miss it.
  EXPECT_EQ(shot.at(299, 199), kTeal);
}

// Another window covers a corner and goes away: that corner, and nothing more, is painted again. Idle, the
// window holds no copy of its pixels, which the server keeps on screen.
TEST_F(X11HostTest, an_idle_window_frees_its_pixels_and_repaints_only_an_uncovered_area) {
  const auto host = openShowing(ProbeBox({.color = kTeal}), {300, 200});
  // Gives the window time to go idle, since its pixels are released when nothing is being drawn.
  // Linux lists System V shared memory in a process's maps under names that start with /SYSV.
  host->runUntil([] { return false; }, 200ms);
  EXPECT_FALSE(testing::mapsFile(getpid(), "/SYSV")) << "the idle window still holds its shared pixels";
  XConnection x(server->display());
  testing::PresentedFrames frames(x.display(), host->window());
  frames.update();
  // The baseline is taken after update() has collected what was already reported, so the first
  // frame doesn't count towards the repaint.
  const double before = frames.pixels();
  {
    // Over the window's top left corner, and gone again.
    OtherClient other;
    const xcb_window_t cover = xcb_generate_id(other.c);
    // Override-redirect keeps a window manager from moving or framing the cover, which has to lie
    // exactly over the corner.
    const std::uint32_t overrideRedirect = 1;
    xcb_create_window(other.c, XCB_COPY_FROM_PARENT, cover, other.root(), 0, 0, 40, 30, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                      &overrideRedirect);
    xcb_map_window(other.c, cover);
    other.sync();
    xcb_destroy_window(other.c, cover);
    // Once this returns the server has removed the cover, and the uncovered area has been reported
    // to the host.
    other.sync();
  }
  ASSERT_TRUE(host->runUntil(
      [&] {
        frames.update();
        return frames.pixels() > before;
      },
      10s));
  // The wait above stops at the first new pixels; these further turns let any extra repaint show
  // up in the count, which must be exactly 40 × 30 = 1200.
  host->runUntil([] { return false; }, 200ms);
  frames.update();
  EXPECT_EQ(frames.pixels() - before, 40 * 30);
  EXPECT_EQ(screenshot(*host).at(10, 10), kTeal);
}

TEST_F(X11HostTest, a_close_request_ends_the_loop_with_status_zero) {
  const auto host = openShowing(ProbeBox({.color = kTeal}));
  testing::requestWindowClose(server->display(), host->window());
  EXPECT_TRUE(host->runUntil([&] { return !host->isOpen(); }, 60s));
  // On a host already closed, run() has nothing to wait for and gives the exit status.
  EXPECT_EQ(host->run(), 0);
}

TEST_F(X11HostTest, answers_the_window_managers_ping_on_the_root_window) {
  const auto host = openShowing(ProbeBox({.color = kTeal}));
  OtherClient other;
  // The answer is sent to the root window, and clients see it there if they selected substructure
  // events, as a window manager does. Selecting them before the ping goes out means the answer
  // can't be missed.
  const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(other.c, other.root(), XCB_CW_EVENT_MASK, &events);
  xcb_client_message_event_t ping{};
  ping.response_type = XCB_CLIENT_MESSAGE;
  ping.window = host->window();
  ping.type = other.atom("WM_PROTOCOLS");
  ping.format = 32;
  ping.data.data32[0] = other.atom("_NET_WM_PING");
  // This slot carries the timestamp, which the answer must repeat. An arbitrary value makes the
  // answer easy to recognise.
  ping.data.data32[1] = 4242;
  ping.data.data32[2] = host->window();
  // With an empty event mask, X delivers the event to the client that created the window, here the
  // host.
  xcb_send_event(other.c, 0, host->window(), XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ping));
  other.sync();
  bool answered = false;
  host->runUntil(
      [&] {
        while (xcb_generic_event_t* event = xcb_poll_for_event(other.c)) {
          const auto& message = *reinterpret_cast<const xcb_client_message_event_t*>(event);
          // Events made by another client's send request have the top bit of their type set;
          // masking with 0x7F removes it, or the comparison would fail for this answer.
          answered = answered || ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE &&
                                  message.window == other.root() && message.data.data32[1] == 4242);
          std::free(event);
        }
        return answered;
      },
      10s);
  EXPECT_TRUE(answered);
}

TEST_F(X11HostTest, follows_a_live_change_of_xft_dpi_in_the_resources_keeping_its_logical_size) {
  const auto host = openShowing(ProbeBox({.color = kTeal}), {300, 200});
  ASSERT_EQ(host->devicePixelRatio(), 1.0);
  setResources("Xft.dpi: 192");
  // No turn of the loop has run since the resources changed, so a higher count means a frame drawn
  // at or after the change.
  const int frames = host->frameCount();
  // The turn that hears of the change lays the tree out again at the new ratio, and the next frame, as
  // soon as the frame interval allows, draws it.
  ASSERT_TRUE(host->runUntil([&] { return host->devicePixelRatio() == 2.0; }, 10s));
  EXPECT_EQ(host->viewTree().devicePixelRatio(), 2.0);
  EXPECT_EQ(host->viewTree().logicalSize(), (Size{300, 200}));
  EXPECT_TRUE(host->runUntil([&] { return host->frameCount() > frames; }, 10s));
  // The window grows to the new ratio; the part that grows is painted as it shows.
  EXPECT_TRUE(host->runUntil(
      [&] {
        // At ratio 2, 300 × 200 logical pixels make 600 × 400 on screen. The far corner is in the
        // part that grew, so its colour shows that the new area was painted too.
        const WindowImage shot = screenshot(*host);
        return shot.area.width == 600 && shot.area.height == 400 && shot.at(599, 399) == kTeal;
      },
      10s));

  setResources("Xft.dpi: 96");
  ASSERT_TRUE(host->runUntil([&] { return host->devicePixelRatio() == 1.0; }, 10s));
  // The ratio can change before the server has resized the window, so the size on screen is waited
  // for separately.
  ASSERT_TRUE(host->runUntil([&] { return screenshot(*host).area.width == 300; }, 10s));
  EXPECT_EQ(host->viewTree().logicalSize(), (Size{300, 200}));
}

TEST_F(X11HostTest,
       an_xsettings_managers_xft_dpi_wins_over_the_resources_and_it_and_its_animations_are_followed_live) {
  setResources("Xft.dpi: 192");
  // The setting counts in 1024ths of a dot per inch: 147456 / 1024 = 144, and 144 / 96 gives the
  // ratio 1.5. The resources alone would give 2.
  auto manager = std::make_unique<testing::XSettingsDaemon>(server->display(), "Xft/DPI 147456");  // 144 dpi
  std::unique_ptr<X11Host> window = openShowing(ProbeBox({.color = kTeal}), {300, 200});
  // The session takes ownership below; this pointer keeps the X11 functions within reach and is
  // valid while the session lives.
  X11Host* const host = window.get();
  // What the desktop's animations setting does comes through the session.
  DesktopSession session(std::move(window));
  EXPECT_EQ(host->devicePixelRatio(), 1.5);
  EXPECT_EQ(x11::integerSetting(host->desktopSettings(), "Xft/DPI"), 147456);

  manager->set("Xft/DPI 98304\nGtk/EnableAnimations 0");  // 96 dpi
  ASSERT_TRUE(host->runUntil([&] { return host->devicePixelRatio() == 1.0; }, 10s));
  EXPECT_EQ(x11::integerSetting(host->desktopSettings(), "Gtk/EnableAnimations"), 0);
  EXPECT_TRUE(host->viewTree().platformSettings().reduceMotion) << "the desktop turned animations off";
  ASSERT_TRUE(host->runUntil([&] { return screenshot(*host).area.width == 300; }, 10s));

  // Without a manager, the resources speak.
  manager.reset();
  // The resources still say 192, so the ratio goes from 1 to 2 rather than staying at the
  // manager's last value.
  ASSERT_TRUE(host->runUntil([&] { return host->devicePixelRatio() == 2.0; }, 10s));
  EXPECT_TRUE(host->desktopSettings().empty());
  EXPECT_FALSE(host->viewTree().platformSettings().reduceMotion) << "nobody says no animations any more";
  ASSERT_TRUE(host->runUntil([&] { return screenshot(*host).area.width == 600; }, 10s));
  EXPECT_EQ(host->viewTree().logicalSize(), (Size{300, 200}));
}

TEST_F(X11HostTest, a_window_destroyed_by_another_program_ends_the_loop_with_one_line) {
  const auto host = openShowing(ProbeBox({.color = kTeal}));
  OtherClient other;
  xcb_destroy_window(other.c, host->window());
  other.sync();
  try {
    // The condition never holds, so the loop can end by the expected exception or by the time
    // limit, and the limit leads to the failure below.
    host->runUntil([] { return false; }, 10s);
    ADD_FAILURE() << "the loop went on without its window";
  } catch (const X11Error& error) {
    const std::string message = error.what();
    EXPECT_TRUE(message.starts_with("another program destroyed the window")) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

TEST(X11HostServer, a_server_that_goes_away_ends_the_loop_with_one_line) {
  // A server of its own, because the test ends it; the suite's shared one has to survive for other
  // tests.
  auto doomed = std::make_unique<XvfbServer>();
  setenv("DISPLAY", doomed->display().c_str(), 1);
  auto host = openShowing(ProbeBox({.color = kTeal}));
  // Copied while the server object still exists, since the error message must name the display
  // after it is gone.
  const std::string display = doomed->display();
  doomed.reset();
  try {
    host->runUntil([] { return false; }, 10s);
    ADD_FAILURE() << "the loop went on without its server";
  } catch (const X11Error& error) {
    EXPECT_EQ(std::string(error.what()), "lost the connection to the X server (" + display + ")");
  }
}

TEST(X11HostServer, without_a_display_the_connection_says_how_to_run_under_xvfb) {
  unsetenv("DISPLAY");
  try {
    x11::Connection::connectToDisplay();
    ADD_FAILURE() << "connected with no display";
  } catch (const NoDisplayError& error) {
    const std::string message = error.what();
    EXPECT_TRUE(message.starts_with("no display available")) << message;
    EXPECT_NE(message.find("xvfb-run -a "), std::string::npos) << message;
  }
}

// One server setup with the window to show on it. The size is in logical pixels, so the screen
// must hold it times the ratio: 400 × 300 at ratio 2 needs 800 × 600. The stream operator makes
// failures print the case's name.
struct PresentationCase {
  const char* name;
  std::string screen;
  std::vector<std::string> xvfbArguments;
  Size window;
  double ratio;
  friend std::ostream& operator<<(std::ostream& out, const PresentationCase& c) { return out << c.name; }
};

// In shared memory, or inside requests on a server that cannot share memory (a remote display, here Xvfb
// without MIT-SHM), split when a frame is larger than one request may be; at pixel ratios 1 and 2.
class X11Presentation : public ::testing::TestWithParam<PresentationCase> {};

TEST_P(X11Presentation, the_first_frame_and_a_press_show_on_screen_exactly_as_in_the_headless_host) {
  const PresentationCase& c = GetParam();
  const XvfbServer server(c.screen, c.xvfbArguments);
  const SessionBus bus;
  setenv("DISPLAY", server.display().c_str(), 1);
  setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  // Must come after DISPLAY is set, because xrdb writes to that server, and before the host opens.
  // Ratio 2 gives 192; at ratio 1 the fresh server keeps no resources at all, which covers the
  // default.
  if (c.ratio != 1) setResources("Xft.dpi: " + std::to_string(static_cast<int>(96 * c.ratio)));
  HeadlessHost reference(c.window, c.ratio);
  reference.viewTree().attach(examples::PlainCounter());
  reference.pump();
  const auto host = openShowing(examples::PlainCounter(), c.window);
  ASSERT_EQ(host->devicePixelRatio(), c.ratio);
  // Zero means no pixel differs. The reference is drawn without any X server, so a difference
  // points to how the frame was carried to the screen or to a different layout.
  EXPECT_EQ(differenceAfterSettling(*host, reference.surface()), 0);

  // A press repaints the count and the button alone: those areas must reach the screen.
  const Node* button = testing::findNode(reference.viewTree().rootNode(), "Add one");
  ASSERT_NE(button, nullptr);
  const Point centre = testing::windowRect(*button).center();
  reference.tap(centre);
  reference.pump();
  // The node's centre is in logical pixels, while xdotool counts the window's own pixels, so it is
  // multiplied by the ratio: a centre at x = 200 is clicked at 400 at ratio 2.
  commandOutput("xdotool mousemove --window " + std::to_string(host->window()) + " " +
                std::to_string(std::lround(centre.x * c.ratio)) + " " +
                std::to_string(std::lround(centre.y * c.ratio)) + " click 1");
  EXPECT_EQ(differenceAfterSettling(*host, reference.surface()), 0) << "after the press";
}

const std::vector<std::string> kNoSharedMemory{"-extension", "MIT-SHM"};

INSTANTIATE_TEST_SUITE_P(
    Servers, X11Presentation,
    ::testing::Values(
        PresentationCase{"shared_memory_at_ratio_1", "1024x768x24", {}, {400, 300}, 1},
        PresentationCase{"shared_memory_at_ratio_2", "1024x768x24", {}, {400, 300}, 2},
        PresentationCase{"without_shared_memory_at_ratio_1", "1024x768x24", kNoSharedMemory, {400, 300}, 1},
        PresentationCase{"without_shared_memory_at_ratio_2", "1024x768x24", kNoSharedMemory, {400, 300}, 2},
        // 2,900 × 1,500 pixels are 17.4 MB, beyond the 16 MB a request may carry.
        PresentationCase{"without_shared_memory_a_frame_larger_than_a_request",
                         "2900x1500x24",
                         kNoSharedMemory,
                         {2900, 1500},
                         1}),
    [](const ::testing::TestParamInfo<PresentationCase>& testCase) {
      // The name becomes part of the test's name, where GoogleTest accepts letters, digits and
      // underscores, so new cases must keep to these and be unique.
      return std::string(testCase.param.name);
    });

}  // namespace
}  // namespace brisk
