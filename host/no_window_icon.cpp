#include "host/window_icon.h"

namespace brisk {

// A program without an icon of its own: the window manager shows its default.
std::span<const std::uint32_t> windowIcon() {
  return {};
}

}  // namespace brisk
