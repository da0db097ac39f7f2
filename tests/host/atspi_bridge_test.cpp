// The AT-SPI bridge on a private session bus with Debian's accessibility bus launcher and registry: it
// follows the status both ways, answers what clients ask (and refuses nonsense with D-Bus errors), sends the
// events screen readers listen for, survives calls in flight while it goes away (accessibility turned off,
// the bridge shut down, its bus closed), and never holds up the UI thread when a bus is missing, stuck or
// gone. Keys are offered to a registry of the test's own, which consumes, passes, is missing or never
// answers as each case needs.

#include "host/atspi/atspi_bridge.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/find_state.h"
#include "core/stateful_view.h"
#include "host/headless/headless_host.h"
#include "host/linux/bus_thread.h"
#include "render/column.h"
#include "render/fixed_size.h"
#include "render/press_area.h"
#include "render/semantics_view.h"
#include "testing/child_process.h"
#include "testing/test_desktop.h"

namespace brisk {
namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::SessionBus;

// Upper bound for waitFor, spent in full only when a condition does not come true: the loop leaves
// at the first poll that finds it met, so passing runs do not pay for a large value.
constexpr auto kTimeout = 20s;

/// A counter built from plain render views: a heading, the count and a button that adds one.
class Counter final : public StatefulView {
 public:
  std::shared_ptr<StateBase> createState() const override;
};

class CounterState final : public State<Counter> {
 public:
  // Builds a column whose geometry the tests rely on. Two rows of 200 × 20 put the 56 × 56 button
  // at (0, 40), so its centre is (28, 68), the point the tests tap, and its box is what GetExtents
  // is checked against. Changing a size or the order of the children means changing those numbers
  // too.
  Child build(BuildContext&) override {
    // A row is a labelled box of fixed size rather than laid-out text, so extents do not depend on
    // which fonts the machine has.
    const auto row = [](std::string text) {
      return Semantics({.role = SemanticRole::text, .label = std::move(text)}, FixedSize(200, 20));
    };
    // The tests count on the nested Semantics giving one node per row, with the outer role or
    // trait and the inner label: the button has to be child 2 of the frame, and "Title" itself has
    // to carry the level.
    return Column({.crossAxisAlignment = CrossAxisAlignment::start},
                  {Semantics({.role = SemanticRole::heading, .traits = {.headingLevel = 1}}, row("Title")),
                   Semantics({.traits = {.live = LiveRegion::polite}}, row(std::to_string(count))),
                   PressArea({.onTap = [this] { setState([this] { ++count; }); }}, {.semanticLabel = "Add"},
                             FixedSize(56, 56))});
  }
  // Public, so that tests read it through findState and can tell a real press from what the bus
  // merely reports.
  int count = 0;
};

// Defined down here because make_shared needs CounterState complete, while that class in turn
// needs Counter declared.
std::shared_ptr<StateBase> Counter::createState() const {
  return std::make_shared<CounterState>();
}

struct GVariantDeleter {
  void operator()(GVariant* value) const { g_variant_unref(value); }
};
using Variant = std::unique_ptr<GVariant, GVariantDeleter>;

/// Sets an environment variable for the life of this object.
class ScopedEnvironment {
 public:
  // Saves the old value, then sets `value`, or removes the variable when `value` is null. setenv
  // copies the text, so a temporary string will do for it; `name` is kept as a bare pointer and
  // has to outlive this object.
  ScopedEnvironment(const char* name, const char* value) : _name(name) {
    // Copied into a string at once, since setenv may invalidate the pointer that getenv returned.
    if (const char* old = getenv(name)) _old = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // Puts back what was there before. Several of these in one scope unwind in reverse order, so
  // nested changes of the same variable also restore correctly.
  ~ScopedEnvironment() { _old ? setenv(_name, _old->c_str(), 1) : unsetenv(_name); }

 private:
  const char* _name;
  // Empty optional means the variable was not set, which differs from being set to an empty
  // string: the destructor unsets in the first case and restores "" in the second.
  std::optional<std::string> _old;
};

// Prints without type annotations, so a uint32 75 in a tuple reads "(75,)" and not "(uint32 75,)".
// The expected texts in the tests are written in this form.
std::string printed(GVariant* value) {
  gchar* text = g_variant_print(value, FALSE);
  std::string result = text;
  g_free(text);
  return result;
}

/// Every AT-SPI event signal on a bus, as "Interface.Member detail detail1 data", in order.
class EventRecorder {
 public:
  // Subscribes without filters and sorts out the AT-SPI signals in the handler. GIO runs the
  // handler in the main context of the subscribing thread, so `events` grows while waitFor turns
  // the loop and needs no lock. The connection is borrowed and has to outlive the recorder.
  explicit EventRecorder(GDBusConnection* bus) : _bus(bus) {
    _subscription = g_dbus_connection_signal_subscribe(
        bus, nullptr, nullptr, nullptr, nullptr, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, const gchar*, const gchar* interface, const gchar* member,
           GVariant* parameters, gpointer data) {
          const std::string_view prefix = "org.a11y.atspi.Event.";
          // Other traffic, such as the bus's own signals, fails the prefix test. The type test has
          // to come before g_variant_get, which requires the value to match its format string.
          if (!std::string_view(interface).starts_with(prefix) ||
              !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(siiva{sv})")))
            return;
          const gchar* detail = nullptr;
          gint32 detail1 = 0;
          gint32 detail2 = 0;
          GVariant* value = nullptr;
          // `&s` borrows the text from `parameters`, `v` hands over a new reference to the
          // unwrapped value (released below), and the null pointer skips the dictionary. The
          // second number is read but left out of the recorded text.
          g_variant_get(parameters, "(&siiv@a{sv})", &detail, &detail1, &detail2, &value, nullptr);
          // An empty detail leaves two spaces in a row: interface Window, member Activate, detail
          // "", number 0 and value 'Counter' become "Window.Activate  0 'Counter'". Expected texts
          // need both spaces.
          std::string event = std::string(interface + prefix.size()) + "." + member + " " + detail + " " +
                              std::to_string(detail1) + " " + printed(value);
          g_variant_unref(value);
          static_cast<EventRecorder*>(data)->events.push_back(std::move(event));
        },
        this, nullptr);
  }
  // The subscription holds a raw pointer to this object, so it has to end with it.
  ~EventRecorder() { g_dbus_connection_signal_unsubscribe(_bus, _subscription); }

  bool saw(const std::string& event) const {
    return std::find(events.begin(), events.end(), event) != events.end();
  }
  /// Whether both came, `first` before `then`.
  bool sawInOrder(const std::string& first, const std::string& then) const {
    // Starts from the first occurrence of `first`; a `then` that came only before it does not
    // count.
    const auto at = std::find(events.begin(), events.end(), first);
    return at != events.end() && std::find(at, events.end(), then) != events.end();
  }

  // Open to the tests, which clear it between phases so that an event from an earlier phase cannot
  // satisfy a later check.
  std::vector<std::string> events;

 private:
  GDBusConnection* _bus;
  guint _subscription;
};

/// Turns the test thread's loop (where the tests' own D-Bus objects answer) and the host until `done`.
bool waitFor(const std::function<bool()>& done, HeadlessHost* host = nullptr) {
  // The condition is tested before the clock, so one that already holds succeeds without turning
  // anything. The deadline is looked at between polls only: a `done` that makes a blocking bus
  // call can overrun it by that call's own timeout.
  const auto deadline = std::chrono::steady_clock::now() + kTimeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (host != nullptr) host->pump();
    // Drains what is ready without blocking; a blocking turn could sleep past a change that shows
    // only in `done` or in the host.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    // Leaves time for the other threads and processes without spinning.
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// Opens a connection of its own rather than GIO's shared one and registers it with the bus daemon,
// which gives it a unique name. The caller owns the result, which is null after a recorded
// failure, so fixtures check it before use.
GDBusConnection* connectTo(const std::string& address) {
  GError* error = nullptr;
  GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  EXPECT_NE(bus, nullptr) << error->message;
  return bus;
}

/// A reply printed as GVariant text, or the D-Bus error's name.
std::string call(GDBusConnection* bus, const std::string& destination, const std::string& path,
                 const std::string& interface, const std::string& method, const char* parameters) {
  // Blocks the calling thread for up to 5 seconds and turns no loop of the tests meanwhile. It
  // therefore suits the bus daemon, the launcher and the bridge, but not objects that the test
  // thread itself serves: those could not answer until it returns.
  GError* error = nullptr;
  // The types come from the text, so a plain 0 is an int32 and an unsigned argument has to be
  // spelled "(uint32 0,)". Null means a call without arguments.
  GVariant* arguments =
      parameters ? g_variant_parse(nullptr, parameters, nullptr, nullptr, nullptr) : nullptr;
  Variant reply(g_dbus_connection_call_sync(bus, destination.c_str(), path.c_str(), interface.c_str(),
                                            method.c_str(), arguments, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000,
                                            nullptr, &error));
  // Errors that came over D-Bus yield their name, such as
  // "org.freedesktop.DBus.Error.InvalidArgs", which tests compare directly. Local failures have no
  // such name and fall back to the message. Either text is copied before the error that owns it is
  // freed.
  if (!reply) {
    gchar* name = g_dbus_error_get_remote_error(error);
    std::string result = name ? name : error->message;
    g_free(name);
    g_error_free(error);
    return result;
  }
  return printed(reply.get());
}

/// The id of the node named `name` in `tree`'s semantics: the last part of its object path.
std::string nodeId(ViewTree& tree, const std::string& name) {
  for (const SemanticsNode& node : tree.semantics()->nodes())
    if (node.name == name) return std::to_string(node.id);
  ADD_FAILURE() << "no node named " << name;
  return "";
}

/// A client that keeps a window of calls in flight on an application at all times, from a thread of its
/// own, until it goes away; it then waits for the last replies (errors, once the application or the bus
/// is gone).
class CallFlood {
 public:
  struct Call {
    std::string path;
    const char* interface;
    const char* method;
    const char* parameters;
  };
  static constexpr int kWindow = 64;

  CallFlood(GDBusConnection* bus, std::string target, std::vector<Call> calls)
      : _bus(G_DBUS_CONNECTION(g_object_ref(bus))),
        _target(std::move(target)),
        _calls(std::move(calls)),
        _client([this] { run(); }) {}
  CallFlood(const CallFlood&) = delete;
  CallFlood& operator=(const CallFlood&) = delete;
  ~CallFlood() {
    _stop = true;
    g_main_context_wakeup(_context);
    _client.join();
    g_main_context_unref(_context);
    g_object_unref(_bus);
  }

  /// Sends the next calls to `target`.
  void retarget(std::string target) {
    const std::lock_guard lock(_mutex);
    _target = std::move(target);
  }
  /// Calls sent so far; once more than a window were sent after a point, some were answered since.
  int sent() const { return _sent.load(); }

  /// Calls that reach into the objects: the node `textId` (a text), the application and the frame.
  static std::vector<Call> readingCalls(const std::string& textId) {
    const std::string countPath = "/org/a11y/atspi/accessible/" + textId;
    return {
        {countPath, "org.freedesktop.DBus.Introspectable", "Introspect", nullptr},
        {"/org/a11y/atspi/accessible/root", "org.a11y.atspi.Accessible", "GetChildren", nullptr},
        {"/org/a11y/atspi/accessible/1", "org.a11y.atspi.Accessible", "GetChildren", nullptr},
        {countPath, "org.a11y.atspi.Text", "GetText", "(0, -1)"},
    };
  }

 private:
  void run() {
    g_main_context_push_thread_default(_context);
    int inFlight = 0;
    for (std::size_t i = 0; !_stop || inFlight > 0; ++i) {
      while (!_stop && inFlight < kWindow) {
        const Call& call = _calls[i++ % _calls.size()];
        std::string name;
        {
          const std::lock_guard lock(_mutex);
          name = _target;
        }
        ++inFlight;
        g_dbus_connection_call(
            _bus, name.c_str(), call.path.c_str(), call.interface, call.method,
            call.parameters ? g_variant_parse(nullptr, call.parameters, nullptr, nullptr, nullptr) : nullptr,
            nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
              GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
              if (reply != nullptr) g_variant_unref(reply);
              --*static_cast<int*>(data);
            },
            &inFlight);
        _sent.fetch_add(1);
      }
      g_main_context_iteration(_context, TRUE);
    }
    g_main_context_pop_thread_default(_context);
  }

  GDBusConnection* _bus;
  std::mutex _mutex;
  std::string _target;
  const std::vector<Call> _calls;
  std::atomic<bool> _stop = false;
  std::atomic<int> _sent = 0;
  GMainContext* _context = g_main_context_new();
  std::thread _client;  // last: it starts once everything above is in place
};

/// How many times the tests with calls in flight take the objects away under them.
constexpr int kInFlightRounds = 12;

class AtspiBridgeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    bus = std::make_unique<SessionBus>();
    // The launcher puts its bus's socket in the runtime directory: one of its own, as tests run side by side.
    runtimeDir = ::testing::TempDir() + "atspi-bridge-XXXXXX";
    ASSERT_NE(mkdtemp(runtimeDir.data()), nullptr);
    launcher = std::make_unique<ChildProcess>(
        "/usr/libexec/at-spi-bus-launcher",
        std::vector<testing::EnvironmentChange>{{"DBUS_SESSION_BUS_ADDRESS", bus->address()},
                                                {"DISPLAY", std::nullopt},
                                                {"XDG_RUNTIME_DIR", runtimeDir},
                                                {"HOME", runtimeDir},
                                                // the status in memory, not in a dconf database others share
                                                {"GSETTINGS_BACKEND", "memory"}});
    GError* error = nullptr;
    session = g_dbus_connection_new_for_address_sync(
        bus->address().c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    ASSERT_NE(session, nullptr) << error->message;
    // A started process does not yet own its name, and calls to org.a11y.Bus before that could
    // fail, so ask the bus daemon until the name has an owner.
    ASSERT_TRUE(waitFor([] {
      return call(session, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                  "NameHasOwner", "('org.a11y.Bus',)") == "(true,)";
    }));
    // Begins from a known status instead of the launcher's default.
    setEnabled(false);
    const std::string address =
        call(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr);
    gchar* unquoted = nullptr;
    // The address arrives as printed GVariant text, quotes included, and is parsed back to get the
    // bare string. If the call failed, `address` holds an error name, which does not parse as
    // "(s)", and the assertion shows it.
    Variant parsed(g_variant_parse(G_VARIANT_TYPE("(s)"), address.c_str(), nullptr, nullptr, nullptr));
    ASSERT_TRUE(parsed) << address;
    // Without `&` the format hands over a copy, which is why it is freed once the connection is
    // made.
    g_variant_get(parsed.get(), "(s)", &unquoted);
    accessibilityBus = g_dbus_connection_new_for_address_sync(
        unquoted,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    g_free(unquoted);
    ASSERT_NE(accessibilityBus, nullptr) << error->message;
  }

  static void TearDownTestSuite() {
    // Clients go first, then the launcher, then the session bus it is connected to. The directory
    // is removed last because the accessibility bus's socket lies in it.
    g_clear_object(&accessibilityBus);
    g_clear_object(&session);
    kill(launcher->pid(), SIGTERM);  // it takes its accessibility bus with it
    launcher->waitForExit(10s);
    launcher.reset();
    bus.reset();
    std::error_code ignored;
    std::filesystem::remove_all(runtimeDir, ignored);
  }

  // Returns once the launcher has replied, which says nothing about the bridge: it hears of the
  // change by itself later, so tests follow this with waitFor. The angle brackets wrap the boolean
  // in the variant that Properties.Set takes.
  static void setEnabled(bool enabled) {
    call(session, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
         enabled ? "('org.a11y.Status', 'IsEnabled', <true>)" : "('org.a11y.Status', 'IsEnabled', <false>)");
  }

  /// The applications the registry lists, as "(name, path)" texts.
  static std::string desktopChildren() {
    // With nothing registered this prints "([],)", the text the tests compare with to see an empty
    // desktop.
    return call(accessibilityBus, "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root",
                "org.a11y.atspi.Accessible", "GetChildren", nullptr);
  }

  /// Starts the bridge on the counter and waits until the registry lists it; returns its bus name.
  std::string startListed() {
    setEnabled(true);
    bridge = std::make_unique<AtspiBridge>(host.viewTree(), thread);
    return waitUntilListed();
  }

  /// A client keeps a window of calls in flight at all times while, round after round, `withdraw` takes
  /// the bridge's objects away under them and `restore` brings them back. Calls GIO queued before the
  /// objects were withdrawn run after: under the sanitizers a use after free shows.
  void expectCallsInFlightFindTheObjectsWhole(const std::function<void(int round)>& withdraw,
                                              const std::function<void()>& restore) {
    app = startListed();
    CallFlood flood(accessibilityBus, app, CallFlood::readingCalls(nodeId(host.viewTree(), "0")));
    for (int round = 0; round < kInFlightRounds; ++round) {
      const int before = flood.sent();
      ASSERT_TRUE(waitFor([&] { return flood.sent() > before + CallFlood::kWindow; }, &host))
          << "calls reach the bridge";
      withdraw(round);
      ASSERT_TRUE(waitFor([&] { return desktopChildren().find(app) == std::string::npos; }, &host));
      restore();
      app = waitUntilListed();
      flood.retarget(app);
    }
    EXPECT_EQ(ask("1", "Accessible", "GetRoleName"), "('frame',)") << "and the last bridge answers";
  }

  /// Waits until the registry lists the application; returns its bus name.
  std::string waitUntilListed() {
    // Picks the name out of the printed list. In "([(':1.7', '/org/…" the match is at index 3 and
    // the closing quote at 8, so 8 - 3 - 1 = 4 characters from index 4 give ":1.7". Object paths
    // start with a slash and cannot match. The first entry wins, so an older application has to be
    // gone before this is called.
    std::string name;
    EXPECT_TRUE(waitFor(
        [&] {
          const std::string children = desktopChildren();
          const auto start = children.find("':");
          if (start == std::string::npos) return false;
          name = children.substr(start + 1, children.find('\'', start + 1) - start - 1);
          return true;
        },
        &host))
        << desktopChildren();
    return name;
  }

  // Asks the bridge over the real bus. `path` is the last part of the object path: "root" for the
  // application, "1" for its frame, or an id from pathOf. `app` has to be set from startListed
  // first, and set again when the application registers anew.
  std::string ask(const std::string& path, const std::string& interface, const std::string& method,
                  const char* parameters = nullptr) {
    return call(accessibilityBus, app, "/org/a11y/atspi/accessible/" + path, "org.a11y.atspi." + interface,
                method, parameters);
  }

  /// The last part of the object path of the node named `name`.
  std::string pathOf(const std::string& name) { return nodeId(host.viewTree(), name); }

  void SetUp() override {
    // Set before a test creates its bridge, which finds the session bus through this variable. The
    // title set next is the text that window events carry, and the pump builds and lays out the
    // tree before the bridge reads it.
    env = std::make_unique<ScopedEnvironment>("DBUS_SESSION_BUS_ADDRESS", bus->address().c_str());
    host.viewTree().setTitle("Counter");
    host.viewTree().attach(Counter());
    host.pump();
  }

  void TearDown() override {
    // The bridge goes while the thread, the host and the bus address it was made with are all
    // still there.
    bridge.reset();
    env.reset();
  }

  static inline std::string runtimeDir;
  static inline std::unique_ptr<SessionBus> bus;
  static inline std::unique_ptr<ChildProcess> launcher;
  static inline GDBusConnection* session = nullptr;
  static inline GDBusConnection* accessibilityBus = nullptr;
  std::unique_ptr<ScopedEnvironment> env;
  // Declaration order matters: members are destroyed from the bottom up, so the bridge, the thread
  // and then the host go, and neither of the first two is left using a destroyed view tree.
  HeadlessHost host{{800, 600}};
  BusThread thread;  // stops after the bridge goes, before the host's scheduler
  std::unique_ptr<AtspiBridge> bridge;
  // The application's unique name on the accessibility bus, the destination of ask.
  std::string app;
};

TEST_F(AtspiBridgeTest, follows_the_status_on_and_off_and_on_again) {
  app = startListed();
  EXPECT_TRUE(host.viewTree().semanticsEnabled());
  EXPECT_EQ(ask("root", "Accessible", "GetChildren"), "([('" + app + "', '/org/a11y/atspi/accessible/1')],)");

  setEnabled(false);
  // Two separate effects: the tree stops producing semantics in this process, and the registry,
  // another process, drops its entry. Either may come later than the other, so each has its own
  // wait.
  EXPECT_TRUE(waitFor([&] { return !host.viewTree().semanticsEnabled(); }, &host)) << "semantics stop";
  EXPECT_TRUE(waitFor([&] { return desktopChildren().find(app) == std::string::npos; }, &host))
      << "the application leaves the desktop";

  setEnabled(true);
  // Looks for a non-empty list and not for `app`, since the application may come back under a
  // different bus name.
  EXPECT_TRUE(
      waitFor([&] { return host.viewTree().semanticsEnabled() && desktopChildren() != "([],)"; }, &host));
}

TEST_F(AtspiBridgeTest, answers_for_the_application_and_each_node) {
  app = startListed();
  // An origin other than zero and a scale other than one make a mix-up of coordinate systems
  // visible. The window point (10, 90) used below is logical (5, 45), inside the button, which
  // spans 40 to 96 vertically.
  bridge->setWindowGeometry({.screenX = 100, .screenY = 50, .scale = 2});
  const std::string button = pathOf("Add");
  const std::string count = pathOf("0");
  struct Case {
    std::string path;
    const char* interface;
    const char* method;
    const char* parameters;
    std::string expected;
  };
  // Coordinate type 1 counts from the window and 0 from the screen: the button's top is 40 × 2 =
  // 80 in the first and 50 + 80 = 130 in the second. The scale applies to the logical box and not
  // to the window's origin. An end offset of -1 in GetText means through to the end.
  const std::vector<Case> cases{
      {"root", "Accessible", "GetRole", nullptr, "(75,)"},
      {"root", "Application", "GetLocale", "(uint32 0,)", "('en_US',)"},
      {"1", "Accessible", "GetRoleName", nullptr, "('frame',)"},
      {"1", "Accessible", "GetIndexInParent", nullptr, "(0,)"},
      {"1", "Accessible", "GetChildAtIndex", "(2,)",
       "(('" + app + "', '/org/a11y/atspi/accessible/" + button + "'),)"},
      {button, "Accessible", "GetRoleName", nullptr, "('push button',)"},
      {button, "Accessible", "GetInterfaces", nullptr,
       "(['org.a11y.atspi.Accessible', 'org.a11y.atspi.Component', 'org.a11y.atspi.Action'],)"},
      {button, "Action", "GetName", "(0,)", "('click',)"},
      // Logical (0, 40, 56, 56) at two screen pixels each, from the window's corner at (100, 50).
      {button, "Component", "GetExtents", "(uint32 1,)", "((0, 80, 112, 112),)"},
      {button, "Component", "GetExtents", "(uint32 0,)", "((100, 130, 112, 112),)"},
      {button, "Component", "Contains", "(10, 90, uint32 1)", "(true,)"},
      {"1", "Component", "GetAccessibleAtPoint", "(10, 90, uint32 1)",
       "(('" + app + "', '/org/a11y/atspi/accessible/" + button + "'),)"},
      {count, "Accessible", "GetRoleName", nullptr, "('static',)"},
      {count, "Text", "GetText", "(0, -1)", "('0',)"},
      {pathOf("Title"), "Text", "GetTextAtOffset", "(1, uint32 1)", "('Title', 0, 5)"},
      {pathOf("Title"), "Accessible", "GetAttributes", nullptr, "({'level': '1'},)"},
      {count, "Accessible", "GetAttributes", nullptr, "({'live': 'polite', 'container-live': 'polite'},)"},
      {button, "Accessible", "GetAttributes", nullptr, "({},)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ask(c.path, c.interface, c.method, c.parameters), c.expected) << c.path << " " << c.method;
}

TEST_F(AtspiBridgeTest, refuses_nonsense_with_dbus_errors_and_goes_on) {
  app = startListed();
  const std::string button = pathOf("Add");
  const std::string count = pathOf("0");
  struct Case {
    std::string path;
    const char* interface;
    const char* method;
    const char* parameters;
    const char* error;
  };
  const char* kInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";
  const char* kUnknownMethod = "org.freedesktop.DBus.Error.UnknownMethod";
  // An object, interface or method that does not exist gives UnknownMethod, while an existing
  // method with an argument of the wrong type or range gives InvalidArgs. 18446744073709551617 is
  // 2^64 + 1: an id parser that wrapped around would read it as 1 and answer for the frame.
  const std::vector<Case> cases{
      {"424242", "Accessible", "GetRole", nullptr, kUnknownMethod},
      {"18446744073709551617", "Accessible", "GetRole", nullptr, kUnknownMethod},
      {"not_a_node", "Accessible", "GetRole", nullptr, kUnknownMethod},
      // One path per object: a node's id with leading zeros names nothing.
      {"01", "Accessible", "GetRole", nullptr, kUnknownMethod},
      {"0" + button, "Accessible", "GetRoleName", nullptr, kUnknownMethod},
      {"0", "Accessible", "GetRole", nullptr, kUnknownMethod},
      {"1", "Accessible", "Explode", nullptr, kUnknownMethod},
      {"root", "Component", "GetExtents", "(uint32 0,)", kUnknownMethod},
      {count, "Action", "DoAction", "(0,)", kUnknownMethod},
      {"1", "Accessible", "GetChildAtIndex", "(2147483647,)", kInvalidArgs},
      {"1", "Accessible", "GetChildAtIndex", "(-1,)", kInvalidArgs},
      {"1", "Accessible", "GetChildAtIndex", "('zero',)", kInvalidArgs},
      {button, "Component", "GetExtents", "(uint32 99,)", kInvalidArgs},
      {button, "Action", "DoAction", "(7,)", kInvalidArgs},
      {count, "Text", "GetTextAtOffset", "(0, uint32 99)", kInvalidArgs},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ask(c.path, c.interface, c.method, c.parameters), c.error) << c.path << " " << c.method;

  // Offsets out of range are clamped, not trusted.
  EXPECT_EQ(ask(count, "Text", "GetText", "(-5, 1000000)"), "('0',)");
  // GetText above pulls its range in to 0 and 1 and returns the one character; here an offset
  // beyond the text names no word, so the answer is empty with both bounds 0.
  EXPECT_EQ(ask(count, "Text", "GetTextAtOffset", "(1000000, uint32 1)"), "('', 0, 0)");
  EXPECT_EQ(findState<CounterState>(*host.viewTree().rootElement())->count, 0) << "nothing was pressed";
  EXPECT_EQ(ask("1", "Accessible", "GetRoleName"), "('frame',)") << "and it goes on answering";
}

TEST_F(AtspiBridgeTest, a_click_action_counts_once_and_the_new_text_is_signalled) {
  app = startListed();
  std::vector<std::string> changes;
  // Filtered by sender, interface and member, so other applications and other events stay out. The
  // handler writes to `changes` through a raw pointer, hence the unsubscribe before that vector
  // goes out of scope.
  const guint subscription = g_dbus_connection_signal_subscribe(
      accessibilityBus, app.c_str(), "org.a11y.atspi.Event.Object", "TextChanged", nullptr, nullptr,
      G_DBUS_SIGNAL_FLAGS_NONE,
      [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
         gpointer data) {
        gchar* text = g_variant_print(parameters, FALSE);
        static_cast<std::vector<std::string>*>(data)->push_back(text);
        g_free(text);
      },
      &changes, nullptr);

  // The test thread is blocked in this call and cannot pump the host, so the reply has to come
  // without it; the press shows in the state only after the waitFor below.
  EXPECT_EQ(ask(pathOf("Add"), "Action", "DoAction", "(0,)"), "(true,)");
  // One change of text is two signals, the old text deleted and the new one inserted, each with
  // position 0 and length 1. Comparing the whole list also catches a second press that arrived by
  // then.
  EXPECT_TRUE(waitFor([&] { return changes.size() >= 2; }, &host));
  EXPECT_EQ(changes,
            (std::vector<std::string>{"('delete', 0, 1, <'0'>, {})", "('insert', 0, 1, <'1'>, {})"}));
  EXPECT_EQ(findState<CounterState>(*host.viewTree().rootElement())->count, 1);
  g_dbus_connection_signal_unsubscribe(accessibilityBus, subscription);
}

TEST_F(AtspiBridgeTest, offsets_at_the_ends_of_int32_are_answered_without_overflow) {
  app = startListed();
  // With no offset and scale 1, window and screen coordinates equal logical ones, so the expected
  // boxes can be read off the layout.
  bridge->setWindowGeometry({.screenX = 0, .screenY = 0, .scale = 1});
  const std::string count = pathOf("0");
  // The count "0" is one character in a 200 × 20 box at (0, 20): offsets past its end name its end.
  struct Case {
    const char* method;
    const char* parameters;
    const char* expected;
  };
  // The largest offset is pulled in to 1, the end of the text, giving a box of no width at the
  // right edge: (200, 20, 0, 20). The smallest becomes 0, whose character fills the row. For
  // GetText a negative end means the end of the text, so two minimum values still return '0'.
  // Arithmetic on the raw offsets, such as adding 1 to 2147483647, would overflow.
  const std::vector<Case> cases{
      {"GetCharacterExtents", "(2147483647, uint32 1)", "(200, 20, 0, 20)"},
      {"GetCharacterExtents", "(-2147483648, uint32 1)", "(0, 20, 200, 20)"},
      {"GetRangeExtents", "(-2147483648, 2147483647, uint32 1)", "(0, 20, 200, 20)"},
      {"GetRangeExtents", "(2147483647, -2147483648, uint32 1)", "(200, 20, 0, 20)"},
      {"GetText", "(2147483647, 2147483647)", "('',)"},
      {"GetText", "(-2147483648, -2147483648)", "('0',)"},
      {"GetCharacterAtOffset", "(2147483647,)", "(0,)"},
      {"GetCharacterAtOffset", "(-2147483648,)", "(0,)"},
      {"GetTextAtOffset", "(2147483647, uint32 0)", "('', 0, 0)"},
      {"GetTextBeforeOffset", "(-2147483648, uint32 1)", "('', 0, 0)"},
      {"GetTextAfterOffset", "(2147483647, uint32 1)", "('', 0, 0)"},
      {"GetStringAtOffset", "(-2147483648, uint32 4)", "('', 0, 0)"},
      {"GetOffsetAtPoint", "(2147483647, -2147483648, uint32 0)", "(-1,)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ask(count, "Text", c.method, c.parameters), c.expected) << c.method << c.parameters;
  // A point that hits nothing is a normal answer, the null object with an empty bus name, whereas
  // a negative child index is an error.
  EXPECT_EQ(ask("1", "Component", "GetAccessibleAtPoint", "(2147483647, 2147483647, uint32 0)"),
            "(('', '/org/a11y/atspi/null'),)");
  EXPECT_EQ(ask("1", "Accessible", "GetChildAtIndex", "(-2147483648,)"),
            "org.freedesktop.DBus.Error.InvalidArgs");
}

TEST_F(AtspiBridgeTest, calls_in_flight_while_accessibility_turns_off_find_the_objects_whole) {
  // Each round turns accessibility off while the calls are queued, waits until the bridge has let go, and
  // on again.
  expectCallsInFlightFindTheObjectsWhole(
      [&](int round) {
        setEnabled(false);
        ASSERT_TRUE(waitFor([&] { return !host.viewTree().semanticsEnabled(); }, &host)) << "round " << round;
      },
      [&] { setEnabled(true); });
}

TEST_F(AtspiBridgeTest, calls_in_flight_while_the_bridge_shuts_down_find_the_objects_whole) {
  // Each round destroys the bridge (as the application ends) while the calls are queued, and makes a new
  // one.
  expectCallsInFlightFindTheObjectsWhole(
      [&](int round) {
        bridge.reset();
        EXPECT_FALSE(host.viewTree().semanticsEnabled()) << "round " << round;
      },
      [&] { bridge = std::make_unique<AtspiBridge>(host.viewTree(), thread); });
}

TEST_F(AtspiBridgeTest, the_window_is_announced_active_with_its_focus_and_focus_is_cleared_while_inactive) {
  // Recording starts before the bridge exists, so that what it sends while starting up is caught.
  EventRecorder recorder(accessibilityBus);
  host.viewTree().setWindowActive(true);
  host.key(KeyCode::tab);  // the button takes focus
  host.pump();
  app = startListed();
  const std::string button = pathOf("Add");
  const std::string focusEvent = "Focus.Focus  0 0";
  // A window already active before the registry knew the application: activation comes once embedded.
  ASSERT_TRUE(waitFor([&] { return recorder.saw(focusEvent); }, &host));
  EXPECT_TRUE(recorder.sawInOrder("Window.Activate  0 'Counter'", focusEvent));
  // Checked without a wait: these have to be in by the time the focus event is seen, which ties
  // them to the same activation.
  EXPECT_TRUE(recorder.saw("Object.StateChanged active 1 0"));
  EXPECT_TRUE(recorder.saw("Object.StateChanged focused 1 0"));

  // Dropped so that the activation already recorded cannot stand in for what the next steps should
  // send.
  recorder.events.clear();
  host.viewTree().setWindowActive(false);
  host.pump();
  ASSERT_TRUE(waitFor([&] { return recorder.saw("Window.Deactivate  0 'Counter'"); }, &host));
  EXPECT_TRUE(waitFor([&] { return recorder.saw("Object.StateChanged focused 0 0"); }, &host));
  // The state set comes back as two 32-bit words and is compared whole, so a change in another
  // state of the button fails here too.
  EXPECT_EQ(ask(button, "Accessible", "GetState"), "([1124075776, 0],)") << "focusable, not focused";

  recorder.events.clear();
  host.viewTree().setWindowActive(true);
  host.pump();
  ASSERT_TRUE(waitFor([&] { return recorder.saw(focusEvent); }, &host));
  EXPECT_TRUE(recorder.sawInOrder("Window.Activate  0 'Counter'", focusEvent));
  EXPECT_TRUE(recorder.saw("Object.StateChanged focused 1 0"));
}

TEST_F(AtspiBridgeTest, a_new_count_in_a_live_region_is_announced_politely) {
  app = startListed();
  EventRecorder recorder(accessibilityBus);
  EXPECT_EQ(ask(pathOf("Add"), "Action", "DoAction", "(0,)"), "(true,)");
  EXPECT_TRUE(waitFor([&] { return recorder.saw("Object.Announcement  1 '1'"); }, &host));
  EXPECT_TRUE(recorder.saw("Object.TextChanged insert 0 '1'"));
  // For screen readers that take no announcement event: a notification showing in a status bar, named by
  // what was announced, and nobody's child.
  EXPECT_TRUE(recorder.saw("Object.StateChanged showing 1 0"));
  const auto property = [&](const std::string& path, const char* name) {
    return call(accessibilityBus, app, "/org/a11y/atspi/accessible/" + path,
                "org.freedesktop.DBus.Properties", "Get",
                (std::string("('org.a11y.atspi.Accessible', '") + name + "')").c_str());
  };
  EXPECT_EQ(ask("announcement", "Accessible", "GetRoleName"), "('notification',)");
  EXPECT_EQ(property("announcement", "Name"), "(<'1'>,)");
  EXPECT_EQ(property("announcement", "Parent"),
            "(<('" + app + "', objectpath '/org/a11y/atspi/accessible/announcer')>,)");
  EXPECT_EQ(ask("announcer", "Accessible", "GetRoleName"), "('status bar',)");
  EXPECT_EQ(property("announcer", "Parent"),
            "(<('" + app + "', objectpath '/org/a11y/atspi/accessible/1')>,)");
  EXPECT_EQ(ask("1", "Accessible", "GetChildren").find("announce"), std::string::npos);
}

TEST(AtspiBridgeSwitch, starts_nothing_without_a_session_bus_or_when_switched_off) {
  // A bare bus without a launcher: the third case is active all the same, so active() says that
  // the bridge has started, not that accessibility is on.
  SessionBus bus;
  struct Case {
    const char* busAddress;
    const char* noBridge;
    bool active;
  };
  for (const Case& c : {Case{nullptr, nullptr, false}, Case{bus.address().c_str(), "1", false},
                        Case{bus.address().c_str(), nullptr, true}}) {
    ScopedEnvironment address("DBUS_SESSION_BUS_ADDRESS", c.busAddress);
    // Without an address GIO also looks for a socket named "bus" in the runtime directory.
    // Pointing that at the test directory keeps the first case from finding the session bus of
    // whoever runs the tests.
    ScopedEnvironment runtime("XDG_RUNTIME_DIR", ::testing::TempDir().c_str());
    ScopedEnvironment off("NO_AT_BRIDGE", c.noBridge);
    HeadlessHost host({100, 100});
    BusThread thread;
    AtspiBridge bridge(host.viewTree(), thread);
    // Read straight after construction, with nothing pumped, so the decision has to be made in the
    // constructor.
    EXPECT_EQ(bridge.active(), c.active)
        << (c.busAddress ? c.busAddress : "no bus") << " " << (c.noBridge ? "off" : "");
  }
}

TEST(AtspiBridgeStuckBus, a_bus_that_never_answers_holds_nothing_up) {
  // A socket that takes connections and never says a word.
  const std::string path = ::testing::TempDir() + "silent-bus";
  // bind fails on a path that exists, so a socket file left by an earlier run is removed first.
  std::filesystem::remove(path);
  // Non-blocking, because accept is polled inside waitFor and would otherwise hold up the loop
  // until a connection came.
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 8), 0);

  ScopedEnvironment session("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + path).c_str());
  HeadlessHost host({100, 100});
  host.viewTree().attach(Counter());
  host.pump();
  // Outside the inner block, so that it outlives the bridge and stop() can report on the work the
  // bridge left behind.
  BusThread thread;
  int connection = -1;
  {
    AtspiBridge bridge(host.viewTree(), thread);
    ASSERT_TRUE(bridge.active());
    // The accepted socket stays open until the end of the test: closing it would tell the bridge
    // that the bus had gone, which is a different case from one that stays silent.
    ASSERT_TRUE(waitFor([&] { return (connection = accept(listener, nullptr, nullptr)) >= 0; }))
        << "the bridge reaches the bus, which then keeps it waiting";
    // Meanwhile the UI thread goes on: a tap counts, and a key goes straight to the tree.
    host.tap({28, 68});
    host.pump();
    EXPECT_EQ(findState<CounterState>(*host.viewTree().rootElement())->count, 1);
    bool delivered = false;
    // The callback has to run inside offerKey itself, as nothing is pumped between this line and
    // the check.
    bridge.offerKey({}, [&] { delivered = true; });
    EXPECT_TRUE(delivered) << "at once, as accessibility is not on";
    EXPECT_FALSE(host.viewTree().semanticsEnabled());
  }  // and the bridge goes away while its connection still waits for an answer
  EXPECT_TRUE(thread.stop()) << "what the bridge had under way was cancelled and reported back, not given up";
  close(connection);
  close(listener);
}

/// An object of the test's own on `bus` at `path`, serving the one interface that `xml` describes: calls of
/// its methods go to `handle`, on the test thread's loop, and each of its properties reads true. Withdrawn
/// when this goes away.
class TestObject {
 public:
  using Handler = std::function<void(const gchar* sender, const gchar* method, GVariant* parameters,
                                     GDBusMethodInvocation* invocation)>;

  TestObject(GDBusConnection* bus, const char* path, const char* xml, Handler handle)
      : _bus(bus), _handle(std::move(handle)) {
    static const GDBusInterfaceVTable handlers = {
        [](GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar* method,
           GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
          static_cast<TestObject*>(data)->_handle(sender, method, parameters, invocation);
        },
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GError**, gpointer) {
          return g_variant_new_boolean(TRUE);
        },
        nullptr,
        {}};
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(xml, nullptr);
    _id =
        g_dbus_connection_register_object(bus, path, node->interfaces[0], &handlers, this, nullptr, nullptr);
    g_dbus_node_info_unref(node);
  }
  TestObject(const TestObject&) = delete;
  TestObject& operator=(const TestObject&) = delete;
  ~TestObject() { g_dbus_connection_unregister_object(_bus, _id); }

 private:
  GDBusConnection* _bus;
  Handler _handle;
  guint _id = 0;
};

void own(GDBusConnection* bus, const char* name) {
  call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
       (std::string("('") + name + "', uint32 4)").c_str());
}

/// The accessibility bus launcher's status on `session`, saying that accessibility is on.
std::unique_ptr<TestObject> serveStatusOn(GDBusConnection* session) {
  own(session, "org.a11y.Bus");
  return std::make_unique<TestObject>(session, "/org/a11y/bus", R"xml(<node><interface name="org.a11y.Status">
        <property name="IsEnabled" type="b" access="read"/>
        <property name="ScreenReaderEnabled" type="b" access="read"/>
      </interface></node>)xml",
                                      nullptr);
}

/// The registry's desktop on `bus`, which embeds whoever asks and tells `embedded` the asker's bus name.
std::unique_ptr<TestObject> serveRegistry(GDBusConnection* bus, std::function<void(std::string)> embedded) {
  own(bus, "org.a11y.atspi.Registry");
  return std::make_unique<TestObject>(
      bus, "/org/a11y/atspi/accessible/root", R"xml(<node><interface name="org.a11y.atspi.Socket">
        <method name="Embed"><arg direction="in" type="(so)"/><arg direction="out" type="(so)"/></method>
      </interface></node>)xml",
      [embedded = std::move(embedded)](const gchar* sender, const gchar*, GVariant*,
                                       GDBusMethodInvocation* invocation) {
        embedded(sender);
        g_dbus_method_invocation_return_value(
            invocation, g_variant_new("((so))", sender, "/org/a11y/atspi/accessible/root"));
      });
}

/// The accessibility bus launcher and the registry, played by the test on two private buses: the status
/// is on, the registry embeds whoever asks, and answers NotifyListenersSync as the case needs (consuming,
/// passing, or holding the call without an answer). Everything answers on the test thread's loop.
class AtspiKeyTest : public ::testing::Test {
 protected:
  enum class Answer { consume, pass, hold };

  void SetUp() override {
    session = connectTo(sessionBus.address());
    registryBus = connectTo(accessibilityBus.address());
    ASSERT_TRUE(session && registryBus);
    status = serveStatusOn(session);
    registry = serveRegistry(registryBus, [this](std::string) { embedded = true; });
    controller = std::make_unique<TestObject>(
        registryBus, "/org/a11y/atspi/registry/deviceeventcontroller",
        R"xml(<node><interface name="org.a11y.atspi.DeviceEventController">
        <method name="NotifyListenersSync">
          <arg direction="in" type="(uiiiisb)"/><arg direction="out" type="b"/>
        </method>
      </interface></node>)xml",
        [this](const gchar*, const gchar*, GVariant* parameters, GDBusMethodInvocation* invocation) {
          offered.push_back(printed(parameters));
          if (answer == Answer::hold) {
            heldCalls.push_back(G_DBUS_METHOD_INVOCATION(g_object_ref(invocation)));
            return;
          }
          g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", answer == Answer::consume));
        });
    sessionAddress.emplace("DBUS_SESSION_BUS_ADDRESS", sessionBus.address().c_str());
    accessibilityAddress.emplace("AT_SPI_BUS_ADDRESS", accessibilityBus.address().c_str());
    host.viewTree().attach(Counter());
    host.pump();
  }

  void TearDown() override {
    bridge.reset();
    // Answered late, as a registry that wakes up would; the bridge gave up on them long ago.
    for (GDBusMethodInvocation* held : heldCalls)
      g_dbus_method_invocation_return_value(held, g_variant_new("(b)", FALSE));
    controller.reset();
    registry.reset();
    status.reset();
    g_clear_object(&registryBus);
    g_clear_object(&session);
  }

  /// How long a key may wait for the registry, by the host's clock, which moves only when a test moves it.
  /// The bus's own limit on the call is as long in real time: longer than any test waits, so it never
  /// comes first.
  static constexpr std::chrono::milliseconds kKeyBound = 3 * kTimeout;

  /// Starts the bridge and waits until it has embedded itself, so that keys go to the registry.
  void startBridge(std::chrono::milliseconds keyTimeout = kKeyBound) {
    bridge = std::make_unique<AtspiBridge>(host.viewTree(), thread, keyTimeout);
    ASSERT_TRUE(waitFor([&] { return embedded && host.viewTree().semanticsEnabled(); }, &host));
  }

  /// Offers a press of `keysym`, recording its name in `delivered` when it reaches the tree.
  void offer(std::uint32_t keysym, std::uint32_t keycode, const char* name, bool pressed = true) {
    // Modifiers and time are fixed so that tests can compare the registry's whole argument as
    // text. The callback runs when the key is passed on and not when it is consumed; it keeps only
    // the pointer `name`, which is why callers pass literals.
    bridge->offerKey(
        {.pressed = pressed, .keysym = keysym, .keycode = keycode, .modifiers = 0, .timeMs = 1234},
        [this, name] { delivered.push_back(name); });
  }

  /// What each key offered to the registry types, or its name: "Tab", " ".
  std::vector<std::string> offeredKeys() const {
    std::vector<std::string> keys;
    for (const std::string& event : offered) {
      const auto start = event.find('\'') + 1;
      keys.push_back(event.substr(start, event.rfind('\'') - start));
    }
    return keys;
  }

  testing::SessionBus sessionBus;
  testing::SessionBus accessibilityBus;
  std::optional<ScopedEnvironment> sessionAddress;
  std::optional<ScopedEnvironment> accessibilityAddress;
  GDBusConnection* session = nullptr;
  GDBusConnection* registryBus = nullptr;
  std::unique_ptr<TestObject> status;
  std::unique_ptr<TestObject> registry;
  std::unique_ptr<TestObject> controller;
  bool embedded = false;
  // Read when a call arrives and not when a key is offered, so a test has to see the key in
  // `offered` or `heldCalls` before changing this for the next one.
  Answer answer = Answer::pass;
  std::vector<std::string> offered;
  std::vector<GDBusMethodInvocation*> heldCalls;
  std::vector<std::string> delivered;
  HeadlessHost host{{800, 600}};
  BusThread thread;
  std::unique_ptr<AtspiBridge> bridge;
};

TEST_F(AtspiKeyTest, keys_go_to_the_registry_first_and_a_consumed_key_never_reaches_the_tree) {
  startBridge();
  answer = Answer::consume;
  offer(0xff8d, 104, "KP_Enter");
  // Without this wait the switch to pass could overtake the first call, and KP_Enter would be let
  // through.
  EXPECT_TRUE(waitFor([&] { return offered.size() == 1; }, &host));
  answer = Answer::pass;
  offer(0x20, 65, "space");
  offer(0x20, 65, "space released", false);
  // Keys keep their order, so a KP_Enter that had leaked through would stand before the space in
  // `delivered` and fail the comparison below.
  EXPECT_TRUE(waitFor([&] { return delivered.size() == 2; }, &host));
  EXPECT_EQ(delivered, (std::vector<std::string>{"space", "space released"}));
  // Type, keysym, keycode, modifiers, time, what the key types or its name, and whether that is text.
  EXPECT_EQ(offered, (std::vector<std::string>{"((0, 65421, 104, 0, 1234, 'KP_Enter', false),)",
                                               "((0, 32, 65, 0, 1234, ' ', true),)",
                                               "((1, 32, 65, 0, 1234, ' ', true),)"}));
}

TEST_F(AtspiKeyTest, keys_wait_in_order_while_the_registry_decides_and_the_ui_thread_goes_on) {
  startBridge();
  answer = Answer::hold;
  offer(0xff09, 23, "Tab");
  offer(0x20, 65, "space");
  // Two keys were offered but one call is held: the second is not sent to the registry until the
  // first is settled.
  ASSERT_TRUE(waitFor([&] { return heldCalls.size() == 1; }, &host));
  host.tap({28, 68});
  host.pump();
  EXPECT_EQ(findState<CounterState>(*host.viewTree().rootElement())->count, 1) << "a tap counts meanwhile";
  EXPECT_TRUE(delivered.empty()) << "one key at a time";
  // Changed before the first key is released, because that release is what sends the second one,
  // which must not be held as well.
  answer = Answer::pass;
  g_dbus_method_invocation_return_value(heldCalls.front(), g_variant_new("(b)", FALSE));
  // Emptied because TearDown answers whatever is left in the list, and this call already has its
  // answer.
  heldCalls.clear();
  EXPECT_TRUE(waitFor([&] { return delivered.size() == 2; }, &host));
  EXPECT_EQ(delivered, (std::vector<std::string>{"Tab", "space"}));
}

TEST_F(AtspiKeyTest, a_registry_that_never_answers_holds_keys_for_one_bound_and_later_keys_not_at_all) {
  startBridge();
  answer = Answer::hold;
  offer(0xff09, 23, "Tab");
  offer(0x20, 65, "space");
  ASSERT_TRUE(waitFor([&] { return heldCalls.size() == 1; }, &host));
  host.advance(kKeyBound - 1ms);
  EXPECT_TRUE(delivered.empty()) << "nothing before the bound runs out";
  host.advance(1ms);
  EXPECT_EQ(delivered, (std::vector<std::string>{"Tab", "space"})) << "the held key and the one behind it";

  offer(0x61, 38, "a");
  offer(0x62, 56, "b");
  EXPECT_EQ(delivered, (std::vector<std::string>{"Tab", "space", "a", "b"}))
      << "later keys at once, with no time passing";
  ASSERT_TRUE(waitFor([&] { return heldCalls.size() == 4; }, &host));
  EXPECT_EQ(offeredKeys(), (std::vector<std::string>{"Tab", " ", "a", "b"}))
      << "each still offered, in order, for a screen reader that wakes up";

  // The registry wakes up: once an answer within the bound is back, a key waits for its answer again.
  answer = Answer::consume;
  std::size_t offeredAtOnce = 0;
  ASSERT_TRUE(waitFor(
      [&] {
        const std::size_t before = delivered.size();
        offer(0x63, 54, "c");
        if (delivered.size() == before) return true;
        ++offeredAtOnce;
        return false;
      },
      &host));
  EXPECT_GE(offeredAtOnce, 1U) << "the first key after the bound went at once";
  ASSERT_TRUE(waitFor([&] { return offered.size() == heldCalls.size() + offeredAtOnce + 1; }, &host));
  answer = Answer::pass;
  offer(0x64, 40, "d");
  ASSERT_TRUE(waitFor([&] { return !delivered.empty() && delivered.back() == "d"; }, &host));
  EXPECT_EQ(delivered.size(), 4 + offeredAtOnce + 1) << "the key that waited was consumed, as it should be";
}

TEST_F(AtspiKeyTest, the_bus_giving_up_on_an_offer_counts_as_the_bound_running_out) {
  // The host's clock stands still, so only the bus's own limit on the call, as long in real time, ends it.
  startBridge(1ms);
  answer = Answer::hold;
  offer(0xff09, 23, "Tab");
  offer(0x20, 65, "space");
  ASSERT_TRUE(waitFor([&] { return delivered.size() == 2; }, &host));
  offer(0x61, 38, "a");
  EXPECT_EQ(delivered, (std::vector<std::string>{"Tab", "space", "a"})) << "later keys go at once";
  ASSERT_TRUE(waitFor([&] { return heldCalls.size() == 3; }, &host));
  EXPECT_EQ(offeredKeys(), (std::vector<std::string>{"Tab", " ", "a"}));
}

TEST_F(AtspiKeyTest, keys_reach_the_tree_when_the_registry_is_missing_or_accessibility_is_off) {
  startBridge();
  // Sent on the connection that owns the name, as the bus lets only the owner release it. The
  // object stays registered there, but calls addressed to the well-known name no longer reach it.
  call(registryBus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ReleaseName",
       "('org.a11y.atspi.Registry',)");
  offer(0xff09, 23, "Tab");
  EXPECT_TRUE(waitFor([&] { return delivered.size() == 1; }, &host));
  EXPECT_TRUE(offered.empty());

  // The switch is read when a bridge is constructed, so the old one is dropped and a new one is
  // made once the variable is set. Both use the same thread in turn.
  bridge.reset();
  ScopedEnvironment off("NO_AT_BRIDGE", "1");
  bridge = std::make_unique<AtspiBridge>(host.viewTree(), thread);
  offer(0x20, 65, "space");
  EXPECT_EQ(delivered, (std::vector<std::string>{"Tab", "space"})) << "at once, without the bus";
}

/// The accessibility bus launcher played by the test on a private session bus, saying that accessibility is
/// on, for accessibility buses of the test's own, each with a registry that embeds whoever asks.
class AtspiClosingBusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session = connectTo(sessionBus.address());
    ASSERT_TRUE(session);
    status = serveStatusOn(session);
    sessionAddress.emplace("DBUS_SESSION_BUS_ADDRESS", sessionBus.address().c_str());
    host.viewTree().attach(Counter());
    host.pump();
  }

  void TearDown() override {
    bridge.reset();
    status.reset();
    g_clear_object(&session);
  }

  testing::SessionBus sessionBus;
  std::optional<ScopedEnvironment> sessionAddress;
  GDBusConnection* session = nullptr;
  std::unique_ptr<TestObject> status;
  HeadlessHost host{{800, 600}};
  BusThread thread;
  std::unique_ptr<AtspiBridge> bridge;
};

TEST_F(AtspiClosingBusTest, calls_in_flight_while_the_accessibility_bus_closes_find_the_objects_whole) {
  // Each round opens an accessibility bus and starts a bridge on it, keeps a window of calls in flight at
  // the bridge, and ends the bus under them: the bridge lets go of its objects when the connection
  // closes, with calls GIO had queued still to run.
  for (int round = 0; round < kInFlightRounds; ++round) {
    std::optional<testing::SessionBus> accessibilityBus(std::in_place);
    const ScopedEnvironment address("AT_SPI_BUS_ADDRESS", accessibilityBus->address().c_str());
    GDBusConnection* registryBus = connectTo(accessibilityBus->address());
    ASSERT_TRUE(registryBus);
    std::string app;
    std::unique_ptr<TestObject> registry = serveRegistry(registryBus, [&](std::string name) { app = name; });
    bridge = std::make_unique<AtspiBridge>(host.viewTree(), thread);
    ASSERT_TRUE(waitFor([&] { return !app.empty(); }, &host)) << "round " << round;
    {
      CallFlood flood(registryBus, app, CallFlood::readingCalls(nodeId(host.viewTree(), "0")));
      const int before = flood.sent();
      ASSERT_TRUE(waitFor([&] { return flood.sent() > before + CallFlood::kWindow; }, &host))
          << "calls reach the bridge";
      accessibilityBus.reset();  // the bus's daemon ends, and every connection to it closes
      ASSERT_TRUE(waitFor([&] { return !host.viewTree().semanticsEnabled(); }, &host)) << "round " << round;
    }
    // Gone before the address it read is unset.
    bridge.reset();
    registry.reset();
    g_object_unref(registryBus);
  }
  EXPECT_TRUE(thread.stop()) << "and everything the bridges had under way reported back";
}

}  // namespace
}  // namespace brisk
