#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/geometry.h"

namespace brisk::x11 {

/// WM_CLASS: the instance and class names, each ending in a NUL byte (ICCCM 4.1.2.5).
std::string wmClass(std::string_view instance, std::string_view className);

/// A title for WM_NAME, which ICCCM types as STRING (Latin-1) or COMPOUND_TEXT.
struct LegacyName {
  /// Whether `text` is Latin-1, for a STRING; otherwise it is the UTF-8 title, for a UTF8_STRING, which
  /// window managers of this century read (and _NET_WM_NAME carries the title for them anyway).
  bool latin1 = true;
  std::string text;
};
/// WM_NAME for the UTF-8 `title`.
LegacyName legacyName(std::string_view title);

/// WM_SIZE_HINTS (ICCCM 4.1.2.3): eighteen words, of which only the minimum size (device pixels) is set.
std::array<std::uint32_t, 18> sizeHints(PixelSize minimum);

/// WM_HINTS (ICCCM 4.1.2.4): the window takes keyboard input from the window manager and starts normal,
/// not iconic.
std::array<std::uint32_t, 9> wmHints();

}  // namespace brisk::x11
