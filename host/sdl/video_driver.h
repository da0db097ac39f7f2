#pragma once

#include <string_view>

namespace brisk {

/// Whether SDL's video driver `name` (as SDL_GetCurrentVideoDriver() gives it) puts windows where a user
/// can see them. SDL falls back to drivers that only draw into memory ("offscreen", "dummy") when no
/// display answers, and a window there would run unseen forever.
bool videoDriverShowsWindows(std::string_view name);

}  // namespace brisk
