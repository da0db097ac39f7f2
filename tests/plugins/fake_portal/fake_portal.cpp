// A stand-in for the XDG desktop portal on a private test bus. It owns org.freedesktop.portal.Desktop,
// logs each call it gets to a file (one line per call) and answers as --mode says:
//   answer        reply, then Response 0 with the --uri values as "uris"
//   answer-early  Response 0 first, then the reply (the race a client must survive)
//   cancel        reply, then Response 1
//   fail          reply, then Response 2
//   malformed     reply, then Response 0 whose "uris" is a string instead of a list
//   silent        never reply
//   vanish        reply, then leave the bus without a Response
// Prints "ready" on standard output once it owns the name.
#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Both interfaces are registered from this text, and GDBus checks a call's argument types against
// it before onMethodCall runs. The options dictionary is the third argument of each method, which
// onMethodCall relies on when it reads child 2.
constexpr const char* kIntrospection = R"(
<node>
  <interface name='org.freedesktop.portal.FileChooser'>
    <method name='OpenFile'>
      <arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='a{sv}' direction='in'/>
      <arg type='o' direction='out'/>
    </method>
    <method name='SaveFile'>
      <arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='a{sv}' direction='in'/>
      <arg type='o' direction='out'/>
    </method>
  </interface>
  <interface name='org.freedesktop.portal.OpenURI'>
    <method name='OpenURI'>
      <arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='a{sv}' direction='in'/>
      <arg type='o' direction='out'/>
    </method>
    <method name='OpenFile'>
      <arg type='s' direction='in'/><arg type='h' direction='in'/><arg type='a{sv}' direction='in'/>
      <arg type='o' direction='out'/>
    </method>
  </interface>
</node>)";

struct Settings {
  std::string logFile;
  std::string mode = "answer";
  std::vector<std::string> uris;
};

// Filled in by main before the loop starts and only read by the callbacks afterwards.
Settings settings;
GMainLoop* loop = nullptr;

// Builds the object path a client can work out for itself before it calls: sender ":1.42" with
// token "t" gives ".../request/1_42/t". Both sides must derive the same path, or the client
// listens for a Response that is sent elsewhere.
std::string requestPath(std::string sender, const char* token) {
  sender.erase(0, 1);
  for (char& c : sender) {
    if (c == '.') c = '_';
  }
  return "/org/freedesktop/portal/desktop/request/" + sender + "/" + token;
}

/// What the call carried: the file behind a passed descriptor, else the printed parameters.
std::string describe(const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation) {
  gchar* printed = g_variant_print(parameters, TRUE);
  std::string text = printed;
  g_free(printed);
  // FileChooser has an OpenFile too, but its second argument is a string, so the type test tells
  // the two apart. The "h" value is an index into the message's descriptor list, not a descriptor.
  if (g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sha{sv})")) && std::strcmp(method, "OpenFile") == 0) {
    gint32 index = 0;
    g_variant_get_child(parameters, 1, "h", &index);
    GUnixFDList* fds = g_dbus_message_get_unix_fd_list(g_dbus_method_invocation_get_message(invocation));
    // The list hands out a duplicate, which is closed below; -1 stands for no list or a bad index,
    // and the printed parameters are then kept.
    const int fd = fds != nullptr ? g_unix_fd_list_get(fds, index, nullptr) : -1;
    // readlink writes no terminator, so the buffer starts zeroed and its last byte is held back.
    char target[4096] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    if (fd >= 0 && readlink(link.c_str(), target, sizeof target - 1) > 0) text = target;
    if (fd >= 0) close(fd);
  }
  return text;
}

// Sends the Response to the caller alone. "answer" and "answer-early" both end in the last branch,
// and without any --uri they send code 0 with an empty dictionary, so a client sees success
// without "uris".
void emitResponse(GDBusConnection* connection, const gchar* sender, const std::string& handle) {
  guint32 code = 0;
  GVariantBuilder results;
  g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
  if (settings.mode == "cancel") {
    code = 1;
  } else if (settings.mode == "fail") {
    code = 2;
  } else if (settings.mode == "malformed") {
    g_variant_builder_add(&results, "{sv}", "uris", g_variant_new_string("file:///not/a/list"));
  } else if (!settings.uris.empty()) {
    // These pointers borrow from settings.uris; the variant copies the strings, so the vector may
    // go at the end of the branch.
    std::vector<const gchar*> uris;
    for (const std::string& uri : settings.uris) uris.push_back(uri.c_str());
    g_variant_builder_add(&results, "{sv}", "uris",
                          g_variant_new_strv(uris.data(), static_cast<gssize>(uris.size())));
  }
  g_dbus_connection_emit_signal(connection, sender, handle.c_str(), "org.freedesktop.portal.Request",
                                "Response", g_variant_new("(ua{sv})", code, &results), nullptr);
}

gboolean quit(gpointer) {
  g_main_loop_quit(loop);
  return G_SOURCE_REMOVE;
}

void onMethodCall(GDBusConnection* connection, const gchar* sender, const gchar*, const gchar* interfaceName,
                  const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
  // The line is written and flushed before any reply or signal goes out, so a client that has its
  // answer can already find its call in the log.
  std::ofstream(settings.logFile, std::ios::app)
      << interfaceName << "." << method << " " << describe(method, parameters, invocation) << std::endl;

  GVariant* options = g_variant_get_child_value(parameters, 2);
  // Stays "unset" when the options have no handle_token or one that is not a string. The lookup
  // borrows from the options, so the handle must be built before they are released.
  const gchar* token = "unset";
  g_variant_lookup(options, "handle_token", "&s", &token);
  const std::string handle = requestPath(sender, token);
  g_variant_unref(options);

  if (settings.mode == "silent") {
    g_object_ref(invocation);  // held and never answered
    return;
  }
  if (settings.mode == "answer-early") emitResponse(connection, sender, handle);
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", handle.c_str()));
  if (settings.mode == "vanish") {
    // The delay lets the reply get out before the loop ends; when the process exits, its
    // connection closes and the bus drops the name.
    g_timeout_add(50, quit, nullptr);
    return;
  }
  if (settings.mode != "answer-early") emitResponse(connection, sender, handle);
}

// Runs before the name is requested, so the objects are in place by the time a client can reach
// them by that name. Both interfaces share one object path.
void onBusAcquired(GDBusConnection* connection, const gchar*, gpointer) {
  static const GDBusInterfaceVTable vtable = {onMethodCall, nullptr, nullptr, {}};
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  for (GDBusInterfaceInfo** interface = node->interfaces; *interface != nullptr; ++interface) {
    g_dbus_connection_register_object(connection, "/org/freedesktop/portal/desktop", *interface, &vtable,
                                      nullptr, nullptr, nullptr);
  }
  g_dbus_node_info_unref(node);
}

void onNameAcquired(GDBusConnection*, const gchar*, gpointer) {
  std::puts("ready");
  // Standard output is fully buffered when it is a pipe, so without the flush a process waiting
  // for "ready" would not see it.
  std::fflush(stdout);
}

// Also runs when the bus cannot be reached. As the name is requested without queueing, an existing
// owner ends the process here instead of leaving it waiting.
void onNameLost(GDBusConnection*, const gchar* name, gpointer) {
  std::fprintf(stderr, "fake portal: could not own %s\n", name);
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  // Options come in pairs: "--mode cancel --uri" sets the mode and ignores the last word, which
  // has no value. An unknown option is skipped with its value, and a repeated --uri adds to the
  // list in order.
  for (int index = 1; index + 1 < argc; index += 2) {
    const std::string option = argv[index];
    if (option == "--log") {
      settings.logFile = argv[index + 1];
    } else if (option == "--mode") {
      settings.mode = argv[index + 1];
    } else if (option == "--uri") {
      settings.uris.emplace_back(argv[index + 1]);
    }
  }
  loop = g_main_loop_new(nullptr, FALSE);
  g_bus_own_name(G_BUS_TYPE_SESSION, "org.freedesktop.portal.Desktop", G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
                 onBusAcquired, onNameAcquired, onNameLost, nullptr, nullptr);
  g_main_loop_run(loop);
  return 0;
}
