#include "host/sdl/x_event_wait.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cstdint>

namespace brisk {

std::unique_ptr<XEventWait> XEventWait::forWindow(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return nullptr;
  const int wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd < 0) return nullptr;
  return std::unique_ptr<XEventWait>(new XEventWait(info.info.x11.display, wakeFd));
#else
  (void)window;
  return nullptr;
#endif
}

XEventWait::~XEventWait() {
  close(_wakeFd);
}

void XEventWait::wake() {
  const std::uint64_t one = 1;
  // A full counter still wakes the loop, so a failed write loses nothing.
  [[maybe_unused]] const ssize_t written = write(_wakeFd, &one, sizeof one);
}

bool XEventWait::wait(int timeoutMs) {
  // Events pushed by SDL itself, or read from the connection while waiting for a reply, are already in.
  if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
  if (XEventsQueued(_display, QueuedAfterFlush) > 0) return true;
  std::array<pollfd, 2> watched{{{ConnectionNumber(_display), POLLIN, 0}, {_wakeFd, POLLIN, 0}}};
  const int ready = poll(watched.data(), watched.size(), timeoutMs);
  if (ready == 0) return false;
  if (ready > 0 && (watched[1].revents & POLLIN) != 0) {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(_wakeFd, &count, sizeof count);
  }
  return true;
}

}  // namespace brisk
