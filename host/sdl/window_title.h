#pragma once

#include <string>

struct SDL_Window;

namespace brisk {

/// Sets `window`'s title to `title` (UTF-8). On X11 it also rewrites WM_NAME as the ICCCM asks, as
/// STRING when Latin-1 can hold the title and COMPOUND_TEXT otherwise: SDL writes WM_NAME in the encoding
/// of the process's locale (a property of type "UTF-8" under a UTF-8 locale), which clients running in
/// another locale, and tools that find windows by name, cannot read.
void setWindowTitle(SDL_Window* window, const std::string& title);

}  // namespace brisk
