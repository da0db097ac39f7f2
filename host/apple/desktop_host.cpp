#include "host/desktop_host.h"

#include "host/sdl/window_host.h"

namespace brisk {

// macOS has one window system, which SDL drives; the bundle's Info.plist identifies the application and
// carries its icon.
std::unique_ptr<Host> openDesktopHost(const DesktopOptions& /*options*/) {
  return std::make_unique<WindowHost>();
}

}  // namespace brisk
