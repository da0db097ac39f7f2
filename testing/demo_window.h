#pragma once

#include "core/color.h"
#include "core/geometry.h"

namespace brisk::testing {

/// What the demo's window shows, as seen from outside: its title, the size it opens at, and the colours
/// seed 0xFF673AB7 gives the app bar (inverse primary), the page (surface) and the button (primary
/// container).
inline constexpr char kDemoTitle[] = "Brisk Demo";
inline constexpr Size kDemoWindowSize{800, 600};
inline constexpr Color kDemoAppBarColor{0xFFD3BCFD};
inline constexpr Color kDemoPageColor{0xFFFEF7FF};
inline constexpr Color kDemoButtonColor{0xFFEBDDFF};

}  // namespace brisk::testing
