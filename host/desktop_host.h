#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "host/host.h"

namespace brisk {

/// What the desktop window is told about the application.
struct DesktopOptions {
  /// The application's reverse-DNS id, as in its launcher entry's name ("dev.brisk.demo").
  std::string applicationId;
  /// The window's icon where the window system takes one from the program (X11's _NET_WM_ICON): for each
  /// size, its width, its height and its 0xAARRGGBB pixels row by row.
  std::span<const std::uint32_t> icon;
};

/// Opens the application's window on the session's display: on Wayland when WAYLAND_DISPLAY names a
/// compositor that answers, otherwise on X11. Throws NoDisplayError when neither is there, and another
/// std::exception, whose what() is one line for the user, when the window cannot be opened.
std::unique_ptr<Host> openDesktopHost(const DesktopOptions& options);

}  // namespace brisk
