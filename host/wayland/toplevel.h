#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/geometry.h"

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

/// The role that makes a window's surface a desktop window, and its decorations: drawn by the
/// compositor or by the window itself. It keeps no buffers: the window attaches and commits those.
class Toplevel {
 public:
  struct Handlers {
    /// The compositor configured the toplevel. Before it returns, the handler calls acknowledge() with the
    /// content size it takes for it.
    std::function<void(const ToplevelConfigure&)> configure;
    /// The user asked to close the window.
    std::function<void()> close;
    /// What makes the decorations failed: the compositor cannot host the window. One line for the user.
    std::function<void(const std::string&)> failed;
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
  /// Serves the decorations' own events. Call once per turn of the loop.
  virtual void dispatch() = 0;
  /// A descriptor of the decorations' own to sleep on beside the connection's, which dispatch() serves;
  /// nullopt when they read only the connection.
  virtual std::optional<int> fd() const = 0;
};

}  // namespace brisk
