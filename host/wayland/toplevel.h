#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/geometry.h"
#include "core/platform_settings.h"
#include "host/wayland/resize_edge.h"
#include "host/wayland/surface_scale.h"

struct wl_surface;

namespace brisk {

/// What the compositor asks of a toplevel in one configure event. Sizes are the content's, in logical
/// pixels; a side of 0 is left to the window.
struct ToplevelConfigure {
  PixelSize size;
  /// The size the window should keep within when it picks its own, or 0 on a side without a bound.
  PixelSize bounds;
  bool maximized = false;
  bool fullscreen = false;
  /// Against one of its edges or more, as a tiling compositor places windows.
  bool tiled = false;
};

/// What the pointer did over a surface that is not the window's content: one the decorations drew.
struct DecorationPointer {
  enum class Kind { enter, leave, motion, button };
  Kind kind = Kind::motion;
  wl_surface* surface = nullptr;
  /// Where on the surface, in logical pixels (all but leave).
  Point position;
  /// The serial of an entry or a button event, which moving and resizing the window need.
  std::uint32_t serial = 0;
  /// For a button: its evdev code, whether it went down, and when (the compositor's milliseconds).
  std::uint32_t button = 0;
  bool pressed = false;
  std::uint32_t timeMs = 0;
};

/// The role that makes a window's surface a desktop window, and its decorations: drawn by the
/// compositor or by the window itself. The window's own buffers are not its to keep: the window attaches
/// and commits those; buffers of decorations it draws are.
class Toplevel {
 public:
  struct Handlers {
    /// The compositor configured the toplevel. Before it returns, the handler calls acknowledge() with the
    /// content size it takes for it.
    std::function<void(const ToplevelConfigure&)> configure;
    /// The user asked to close the window.
    std::function<void()> close;
  };

  Toplevel() = default;
  Toplevel(const Toplevel&) = delete;
  Toplevel& operator=(const Toplevel&) = delete;
  /// Takes the role and its decorations from the surface, which stays.
  virtual ~Toplevel() = default;

  /// Titles the window; called before map(), the title shows from the first commit on.
  virtual void setTitle(const std::string& title) = 0;
  /// Commits the surface without a buffer, which asks the compositor for its first configure.
  virtual void map() = 0;
  /// Takes the configure being handled at `size` (content, logical pixels); its next commit shows it.
  virtual void acknowledge(PixelSize size) = 0;
  /// What the pointer did over a surface of the decorations'. Returns the edge the window would be resized
  /// from there, whose cursor shows, or none for the arrow.
  virtual ResizeEdge pointer(const DecorationPointer&) { return ResizeEdge::none; }
  /// The window's surface shows at `scale` from its next commit on; decorations it draws follow.
  virtual void setScale(SurfaceScale) {}
  /// The window's next commit shows the application light or dark; decorations it draws follow.
  virtual void setBrightness(Brightness) {}
};

}  // namespace brisk
