#include "host/sdl/video_driver.h"

#include <algorithm>
#include <cctype>

namespace brisk {

bool videoDriverShowsWindows(std::string_view name) {
  // "evdev" is the dummy driver with keyboard input from the console: still nothing on screen.
  for (const std::string_view unseen : {"offscreen", "dummy", "evdev"}) {
    // The iterator form: libc++ before version 15, as older Xcodes ship it, has no std::ranges::equal.
    const bool same = std::equal(name.begin(), name.end(), unseen.begin(), unseen.end(), [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) == b;
    });
    if (same) return false;
  }
  return !name.empty();
}

}  // namespace brisk
