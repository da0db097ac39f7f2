/*
 * Describes mutter's command line, environment and window to NestedCompositor::start(), which
 * launches it and waits for it.
 */
#include "testing/nested_mutter.h"

#include "testing/x_connection.h"

namespace brisk::testing {

NestedMutter::NestedMutter(const std::string& xDisplay, const std::string& busAddress, Options options)
    : NestedCompositor("mutter") {
  // Used twice: mutter is told to take this name, and start() probes the same name in the runtime
  // directory, so the two must agree.
  const std::string socket = "brisk-test";
  // The options' size goes both into the monitor's mode, "1000x760" by default, and into the size
  // start() waits for; if they differed, the wait would time out.
  start(xDisplay, {.argv = {"mutter", "--nested", "--wayland", "--no-x11", "--wayland-display=" + socket},
                   .environment = {{"DBUS_SESSION_BUS_ADDRESS", busAddress},
                                   // The nested backend's one monitor.
                                   {"MUTTER_DEBUG_DUMMY_MODE_SPECS",
                                    std::to_string(options.width) + "x" + std::to_string(options.height)},
                                   // Neither the user's window-manager settings nor their monitor layout.
                                   {"GSETTINGS_BACKEND", "memory"},
                                   {"XDG_CONFIG_HOME", runtimeDirectory().string()}},
                   .socketName = socket,
                   .findWindow = [](XConnection& x) { return x.findWindow("mutter"); },
                   .width = options.width,
                   .height = options.height});
}

}  // namespace brisk::testing
