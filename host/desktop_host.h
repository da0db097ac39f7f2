#pragma once

#include <memory>
#include <string>

#include "host/host.h"

namespace brisk {

/// What the desktop window is told about the application.
struct DesktopOptions {
  /// The application's reverse-DNS id, as in its launcher entry's name ("dev.brisk.demo").
  std::string applicationId;
};

/// Opens the application's window on the session's display: on Wayland when WAYLAND_DISPLAY names a
/// compositor that answers, otherwise on X11 through the SDL host. Throws NoDisplayError when neither is
/// there, and another std::exception, whose what() is one line for the user, when the window cannot be
/// opened.
std::unique_ptr<Host> openDesktopHost(const DesktopOptions& options);

}  // namespace brisk
