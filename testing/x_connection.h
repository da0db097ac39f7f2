#pragma once

#include <optional>
#include <string>
#include <vector>

#include "testing/window_image.h"

typedef struct _XDisplay Display;

namespace brisk::testing {

/// A connection to an X server for looking at another process's windows from outside. X errors (a window
/// that is not mapped yet or already gone) make the calls below report nothing instead of ending the
/// process.
class XConnection {
 public:
  /// Connects to `displayName` (such as ":93"); throws std::runtime_error when that fails.
  explicit XConnection(const std::string& displayName);
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;
  ~XConnection();

  Display* display() const { return _display; }

  /// The top-level windows there are now, bottom first.
  std::vector<unsigned long> topLevelWindows();
  /// The first top-level window titled exactly `title` (its _NET_WM_NAME, or else its WM_NAME), if there is
  /// one now.
  std::optional<unsigned long> findWindow(const std::string& title);
  /// The window's size in device pixels, as its area at (0, 0).
  std::optional<PixelArea> windowArea(unsigned long window);
  /// Copies `area` (window coordinates) of `window`; nothing when the window cannot be read.
  std::optional<WindowImage> capture(unsigned long window, PixelArea area);
  /// Copies the whole window; nothing when the window cannot be read.
  std::optional<WindowImage> captureWindow(unsigned long window);
  /// Copies the whole screen, with every window on it, in screen coordinates.
  std::optional<WindowImage> captureScreen();
  /// Destroys another program's window, as a misbehaving program (or xkill's kin) may.
  void destroyWindow(unsigned long window);

 private:
  Display* _display;
};

}  // namespace brisk::testing
