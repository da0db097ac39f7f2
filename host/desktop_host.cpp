#include "host/desktop_host.h"

#include <errno.h>

#include <cstdlib>

#include "host/sdl/no_display_error.h"
#include "host/sdl/window_host.h"
#include "host/wayland/wayland_host.h"

namespace brisk {

std::unique_ptr<Host> openDesktopHost(const DesktopOptions& options) {
  if (auto connection = WaylandConnection::connectToNamedDisplay())
    return std::make_unique<WaylandHost>(std::move(connection),
                                         WaylandHostOptions{.applicationId = options.applicationId});
  try {
    return std::make_unique<WindowHost>();
  } catch (const NoDisplayError&) {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland == nullptr || *wayland == '\0') throw;
    throw NoDisplayError(program_invocation_name, wayland);
  }
}

}  // namespace brisk
