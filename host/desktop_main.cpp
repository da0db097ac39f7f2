// The desktop program's process entry: adopt the user's locale, open the window, register the plug-ins,
// start the application, then run the event loop until the window closes.

#include <cstdio>

#include "host/app_entry.h"
#include "host/locale.h"
#include "host/sdl/window_host.h"
#include "plugins/plugin_registrant.h"

int main() {
  brisk::adoptUserLocale();
  try {
    brisk::WindowHost host;
    brisk::plugins::PluginRegistrant::register_();
    app::main();
    return host.run();
  } catch (const brisk::NoDisplayError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
