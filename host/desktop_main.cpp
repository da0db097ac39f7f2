// The desktop program's process entry: make the standard streams safe to use, adopt the user's locale,
// open the window, register the plug-ins, start the application, then run the event loop until the window
// closes.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#if defined(__linux__)
#include <malloc.h>
#endif

#include <cerrno>
#include <cstdio>
#include <exception>
#include <string>

#include "host/app_entry.h"
#include "host/desktop_host.h"
#include "host/glib_messages.h"
#include "host/locale.h"
#include "host/window_icon.h"
#include "plugins/plugin_registrant.h"

namespace {

// A descriptor 0–2 left closed by whoever started us would be handed to the next file opened (the X
// connection, a D-Bus socket), and then every warning meant for the terminal would land in that protocol
// stream. /dev/null takes their place before anything else opens a file.
void openMissingStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    // open() returns the lowest free descriptor, which is `fd` itself while the ones below it are open.
    if (opened != fd && opened >= 0) close(opened);
  }
}

// Runs before any static initialiser of the program that could open a file.
[[gnu::constructor(101)]] void prepareProcess() {
  openMissingStandardDescriptors();
  // Console output is best effort: a reader that went away must not end the application; writes to it
  // fail with EPIPE instead, and their callers carry on. A handler rather than SIG_IGN, which programs
  // started from here would inherit.
  struct sigaction action {};
  action.sa_handler = [](int) {};
  sigemptyset(&action.sa_mask);
  sigaction(SIGPIPE, &action, nullptr);
#if defined(M_ARENA_MAX)
  // The helper threads (fontconfig's start-up, D-Bus, font sorting) allocate little, and mostly while the
  // window opens; on the UI thread's heap they leave no arena of their own resident, a quarter of a
  // megabyte in all.
  mallopt(M_ARENA_MAX, 1);
#endif
}

void printFailure(const char* what) {
  std::fprintf(stderr, "brisk: %s\n", what);
}

}  // namespace

int main() {
  brisk::printGLibMessagesAsOwnLines();
  brisk::adoptUserLocale();
  // Whatever stops the window from opening or running is told in one line; nothing ends in an abort.
  try {
    using brisk::plugins::PluginRegistrant;
    const auto host = brisk::openDesktopHost(
        {.applicationId = std::string(PluginRegistrant::applicationId()), .icon = brisk::windowIcon()});
    PluginRegistrant::register_();
    app::main();
    return host->run();
  } catch (const std::exception& error) {
    printFailure(error.what());
  } catch (...) {
    printFailure("the application stopped on an error of unknown type");
  }
  return 1;
}
