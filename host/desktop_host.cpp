#include "host/desktop_host.h"

#include <errno.h>

#include <chrono>
#include <cstdlib>

#include "host/desktop_session.h"
#include "host/linux/session_bus_address.h"
#include "host/no_display_error.h"
#include "host/wayland/wayland_host.h"
#include "host/x11/x11_host.h"

namespace brisk {
namespace {

// How long start-up waits for the session bus to answer a greeting; a healthy bus takes milliseconds.
constexpr std::chrono::milliseconds kSessionBusBound{2000};

}  // namespace

std::unique_ptr<Host> openDesktopHost(const DesktopOptions& options) {
  // Before anything in the process speaks D-Bus: the plug-ins' portal calls would otherwise wait on a
  // silent bus for ever, or start a bus of their own that outlives the application.
  GObjectPtr<GDBusConnection> sessionBus = settleSessionBus(kSessionBusBound);
  if (auto connection = WaylandConnection::connectToNamedDisplay()) {
    return std::make_unique<DesktopSession>(
        std::make_unique<WaylandHost>(std::move(connection),
                                      WaylandHostOptions{.applicationId = options.applicationId}),
        std::move(sessionBus));
  }
  try {
    return std::make_unique<DesktopSession>(
        std::make_unique<X11Host>(
            x11::Connection::connectToDisplay(),
            X11HostOptions{.applicationId = options.applicationId, .icon = options.icon}),
        std::move(sessionBus));
  } catch (const NoDisplayError&) {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland == nullptr || *wayland == '\0') throw;
    throw NoDisplayError(program_invocation_name, wayland);
  }
}

}  // namespace brisk
