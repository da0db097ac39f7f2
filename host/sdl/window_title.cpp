/*
 * Lets SDL set the title, then overwrites WM_NAME on X11; the order matters because the later
 * write wins.
 */
#include "host/sdl/window_title.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#endif

namespace brisk {

void setWindowTitle(SDL_Window* window, const std::string& title) {
  SDL_SetWindowTitle(window, title.c_str());
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  char* list[] = {const_cast<char*>(title.c_str())};
  XTextProperty name;
  // Only negative results are failures; a positive one counts unconvertible characters and still
  // yields a property.
  if (Xutf8TextListToTextProperty(info.info.x11.display, list, 1, XStdICCTextStyle, &name) < Success) return;
  XSetWMName(info.info.x11.display, info.info.x11.window, &name);
  XFree(name.value);
#endif
}

}  // namespace brisk
