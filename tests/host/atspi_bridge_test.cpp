// The AT-SPI bridge on a private session bus with Debian's accessibility bus launcher and registry: it
// follows the status both ways, answers what clients ask (and refuses nonsense with D-Bus errors), sends the
// events screen readers listen for, and never holds up the UI thread when a bus is missing, stuck or gone.

#include "host/atspi/atspi_bridge.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/find_state.h"
#include "core/stateful_view.h"
#include "host/headless/headless_host.h"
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

constexpr auto kTimeout = 20s;

/// A counter built from plain render views: a heading, the count and a button that adds one.
class Counter final : public StatefulView {
 public:
  std::shared_ptr<StateBase> createState() const override;
};

class CounterState final : public State<Counter> {
 public:
  Child build(BuildContext&) override {
    const auto row = [](std::string text) {
      return Semantics({.role = SemanticRole::text, .label = std::move(text)}, FixedSize(200, 20));
    };
    return Column({.crossAxisAlignment = CrossAxisAlignment::start},
                  {Semantics({.role = SemanticRole::heading}, row("Title")), row(std::to_string(count)),
                   PressArea({.onTap = [this] { setState([this] { ++count; }); }}, {.semanticLabel = "Add"},
                             FixedSize(56, 56))});
  }
  int count = 0;
};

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
  ScopedEnvironment(const char* name, const char* value) : _name(name) {
    if (const char* old = getenv(name)) _old = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnvironment() { _old ? setenv(_name, _old->c_str(), 1) : unsetenv(_name); }

 private:
  const char* _name;
  std::optional<std::string> _old;
};

/// A reply printed as GVariant text, or the D-Bus error's name.
std::string call(GDBusConnection* bus, const std::string& destination, const std::string& path,
                 const std::string& interface, const std::string& method, const char* parameters) {
  GError* error = nullptr;
  GVariant* arguments =
      parameters ? g_variant_parse(nullptr, parameters, nullptr, nullptr, nullptr) : nullptr;
  Variant reply(g_dbus_connection_call_sync(bus, destination.c_str(), path.c_str(), interface.c_str(),
                                            method.c_str(), arguments, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000,
                                            nullptr, &error));
  if (!reply) {
    gchar* name = g_dbus_error_get_remote_error(error);
    std::string result = name ? name : error->message;
    g_free(name);
    g_error_free(error);
    return result;
  }
  gchar* text = g_variant_print(reply.get(), FALSE);
  std::string result = text;
  g_free(text);
  return result;
}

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
    ASSERT_TRUE(waitFor([] {
      return call(session, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                  "NameHasOwner", "('org.a11y.Bus',)") == "(true,)";
    }));
    setEnabled(false);
    const std::string address =
        call(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr);
    gchar* unquoted = nullptr;
    Variant parsed(g_variant_parse(G_VARIANT_TYPE("(s)"), address.c_str(), nullptr, nullptr, nullptr));
    ASSERT_TRUE(parsed) << address;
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
    g_clear_object(&accessibilityBus);
    g_clear_object(&session);
    kill(launcher->pid(), SIGTERM);  // it takes its accessibility bus with it
    launcher->waitForExit(10s);
    launcher.reset();
    bus.reset();
    std::error_code ignored;
    std::filesystem::remove_all(runtimeDir, ignored);
  }

  static bool waitFor(const std::function<bool()>& done, HeadlessHost* host = nullptr) {
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      if (host != nullptr) host->pump();
      while (g_main_context_iteration(nullptr, FALSE)) {
      }
      std::this_thread::sleep_for(5ms);
    }
    return true;
  }

  static void setEnabled(bool enabled) {
    call(session, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
         enabled ? "('org.a11y.Status', 'IsEnabled', <true>)" : "('org.a11y.Status', 'IsEnabled', <false>)");
  }

  /// The applications the registry lists, as "(name, path)" texts.
  static std::string desktopChildren() {
    return call(accessibilityBus, "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root",
                "org.a11y.atspi.Accessible", "GetChildren", nullptr);
  }

  /// Starts the bridge on the counter and waits until the registry lists it; returns its bus name.
  std::string startListed() {
    setEnabled(true);
    bridge = std::make_unique<AtspiBridge>(host.viewTree());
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

  std::string ask(const std::string& path, const std::string& interface, const std::string& method,
                  const char* parameters = nullptr) {
    return call(accessibilityBus, app, "/org/a11y/atspi/accessible/" + path, "org.a11y.atspi." + interface,
                method, parameters);
  }

  /// The object path of the node named `name`.
  std::string pathOf(const std::string& name) {
    for (const SemanticsNode& node : host.viewTree().semantics()->nodes())
      if (node.name == name) return std::to_string(node.id);
    ADD_FAILURE() << "no node named " << name;
    return "";
  }

  void SetUp() override {
    env = std::make_unique<ScopedEnvironment>("DBUS_SESSION_BUS_ADDRESS", bus->address().c_str());
    host.viewTree().setTitle("Counter");
    host.viewTree().attach(Counter());
    host.pump();
  }

  void TearDown() override {
    bridge.reset();
    env.reset();
  }

  static inline std::string runtimeDir;
  static inline std::unique_ptr<SessionBus> bus;
  static inline std::unique_ptr<ChildProcess> launcher;
  static inline GDBusConnection* session = nullptr;
  static inline GDBusConnection* accessibilityBus = nullptr;
  std::unique_ptr<ScopedEnvironment> env;
  HeadlessHost host{{800, 600}};
  std::unique_ptr<AtspiBridge> bridge;
  std::string app;
};

TEST_F(AtspiBridgeTest, follows_the_status_on_and_off_and_on_again) {
  app = startListed();
  EXPECT_TRUE(host.viewTree().semanticsEnabled());
  EXPECT_EQ(ask("root", "Accessible", "GetChildren"), "([('" + app + "', '/org/a11y/atspi/accessible/1')],)");

  setEnabled(false);
  EXPECT_TRUE(waitFor([&] { return !host.viewTree().semanticsEnabled(); }, &host)) << "semantics stop";
  EXPECT_TRUE(waitFor([&] { return desktopChildren().find(app) == std::string::npos; }, &host))
      << "the application leaves the desktop";

  setEnabled(true);
  EXPECT_TRUE(
      waitFor([&] { return host.viewTree().semanticsEnabled() && desktopChildren() != "([],)"; }, &host));
}

TEST_F(AtspiBridgeTest, answers_for_the_application_and_each_node) {
  app = startListed();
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
  const std::vector<Case> cases{
      {"424242", "Accessible", "GetRole", nullptr, kUnknownMethod},
      {"18446744073709551617", "Accessible", "GetRole", nullptr, kUnknownMethod},
      {"not_a_node", "Accessible", "GetRole", nullptr, kUnknownMethod},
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
  EXPECT_EQ(ask(count, "Text", "GetTextAtOffset", "(1000000, uint32 1)"), "('', 0, 0)");
  EXPECT_EQ(findState<CounterState>(*host.viewTree().rootElement())->count, 0) << "nothing was pressed";
  EXPECT_EQ(ask("1", "Accessible", "GetRoleName"), "('frame',)") << "and it goes on answering";
}

TEST_F(AtspiBridgeTest, a_click_action_counts_once_and_the_new_text_is_signalled) {
  app = startListed();
  std::vector<std::string> changes;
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

  EXPECT_EQ(ask(pathOf("Add"), "Action", "DoAction", "(0,)"), "(true,)");
  EXPECT_TRUE(waitFor([&] { return changes.size() >= 2; }, &host));
  EXPECT_EQ(changes,
            (std::vector<std::string>{"('delete', 0, 1, <'0'>, {})", "('insert', 0, 1, <'1'>, {})"}));
  EXPECT_EQ(findState<CounterState>(*host.viewTree().rootElement())->count, 1);
  g_dbus_connection_signal_unsubscribe(accessibilityBus, subscription);
}

TEST(AtspiBridgeSwitch, starts_nothing_without_a_session_bus_or_when_switched_off) {
  SessionBus bus;
  struct Case {
    const char* busAddress;
    const char* noBridge;
    bool active;
  };
  for (const Case& c : {Case{nullptr, nullptr, false}, Case{bus.address().c_str(), "1", false},
                        Case{bus.address().c_str(), nullptr, true}}) {
    ScopedEnvironment address("DBUS_SESSION_BUS_ADDRESS", c.busAddress);
    ScopedEnvironment runtime("XDG_RUNTIME_DIR", ::testing::TempDir().c_str());
    ScopedEnvironment off("NO_AT_BRIDGE", c.noBridge);
    HeadlessHost host({100, 100});
    AtspiBridge bridge(host.viewTree());
    EXPECT_EQ(bridge.active(), c.active)
        << (c.busAddress ? c.busAddress : "no bus") << " " << (c.noBridge ? "off" : "");
  }
}

TEST(AtspiBridgeStuckBus, a_bus_that_never_answers_holds_nothing_up) {
  // A socket that takes connections into its backlog and never says a word.
  const std::string path = ::testing::TempDir() + "silent-bus";
  std::filesystem::remove(path);
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 8), 0);

  ScopedEnvironment session("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + path).c_str());
  {
    HeadlessHost host({100, 100});
    host.viewTree().attach(FixedSize(10, 10));
    AtspiBridge bridge(host.viewTree());
    ASSERT_TRUE(bridge.active());
    for (int i = 0; i < 10; ++i) host.advance(kFrameInterval);
    EXPECT_FALSE(host.viewTree().semanticsEnabled());
  }  // and the bridge goes away while its connection still waits for an answer
  close(listener);
}

}  // namespace
}  // namespace brisk
