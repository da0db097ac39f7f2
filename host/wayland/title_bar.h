#pragma once

#include <string>

#include "core/geometry.h"

namespace brisk {

class Surface;

/// The title bar a window draws above its content where the compositor decorates nothing: the title in
/// the middle and, at the right end, buttons that minimize, maximize (or restore) and close. Sizes are in
/// logical pixels.
namespace title_bar {

inline constexpr int kHeight = 32;

enum class Part { none, title, minimize, maximize, close };

/// How the bar shows: whether its window is the active one, and which button the pointer is over or
/// holds down.
struct Look {
  std::string title;
  bool active = true;
  /// In the dark colours, as the application is.
  bool dark = false;
  bool maximized = false;
  Part hovered = Part::none;
  Part pressed = Part::none;

  bool operator==(const Look&) const = default;
};

/// The part of a bar `width` wide at `point` (relative to its top-left corner): a button, else the title,
/// which moves the window.
Part partAt(Point point, int width);

/// Where a button of a bar `width` wide lies; empty for the title and none.
Rect buttonRect(Part part, int width);

/// Paints a bar `width` wide on `surface`, whose pixels are `ratio` times its logical size.
void paint(Surface& surface, double ratio, int width, const Look& look);

}  // namespace title_bar
}  // namespace brisk
