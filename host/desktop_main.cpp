// The desktop program's process entry: adopt the user's locale, open the window, register the plug-ins,
// start the application, then run the event loop until the window closes.

#include <cstdio>
#include <exception>

#include "host/app_entry.h"
#include "host/desktop_host.h"
#include "host/locale.h"
#include "plugins/plugin_registrant.h"

int main() {
  brisk::adoptUserLocale();
  // Whatever stops the window from opening or running is told in one line; nothing ends in an abort.
  try {
    const auto host = brisk::openDesktopHost({.applicationId = BRISK_APPLICATION_ID});
    brisk::plugins::PluginRegistrant::register_();
    app::main();
    return host->run();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
