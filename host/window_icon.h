#pragma once

#include <cstdint>
#include <span>

namespace brisk {

/// The program's window icon, for window systems that take it from the program (X11's _NET_WM_ICON): for
/// each size, its width, its height and its 0xAARRGGBB pixels row by row. Empty unless the program
/// compiles one in with brisk_window_icon() (cmake/BriskWindowIcon.cmake), whose definition then takes
/// the place of the empty one.
std::span<const std::uint32_t> windowIcon();

}  // namespace brisk
