#pragma once

// A Wayland compositor for window tests: weston, running as a window of a private X server, so that its
// seat takes real X input (xdotool, XTest) and its output can be read as that window's pixels.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "testing/child_process.h"

namespace brisk::testing {

/// weston's X11 backend with the pixman renderer, its own runtime directory and no configuration file,
/// stopped again when this goes away.
class NestedWeston {
 public:
  enum class Shell {
    /// Every window fullscreen at (0, 0) of the output, without decorations.
    kiosk,
    /// A desktop with a panel, where windows float with the decorations they draw.
    desktop,
  };

  struct Options {
    Shell shell = Shell::kiosk;
    /// The output's size in logical pixels; its X window is this times `scale`.
    int width = 800;
    int height = 600;
    /// The output's whole-number scale.
    int scale = 1;
  };

  /// Starts weston on X display `xDisplay` and waits (bounded) until its window is on screen and its
  /// socket takes clients. Throws std::runtime_error when it does not get there.
  NestedWeston(const std::string& xDisplay, Options options);
  NestedWeston(const NestedWeston&) = delete;
  NestedWeston& operator=(const NestedWeston&) = delete;
  ~NestedWeston();

  /// The values for XDG_RUNTIME_DIR and WAYLAND_DISPLAY, as a session would set them.
  const std::filesystem::path& runtimeDirectory() const { return _runtimeDirectory; }
  const std::string& socketName() const { return _socketName; }
  /// The environment of a Wayland client in this session: DISPLAY stays set, as in a desktop session
  /// that also runs an X server for older programs.
  std::vector<EnvironmentChange> clientEnvironment() const;
  /// Sets the same in this process, for a window host under test.
  void becomeClient() const;

  /// weston's X window, whose pixels are the output's.
  unsigned long window() const { return _window; }
  /// What weston has logged so far, for a look at a failure.
  std::string log() const;
  /// Ends weston now (SIGTERM), as when a session ends under its windows.
  void stop();

 private:
  std::filesystem::path _runtimeDirectory;
  std::string _socketName = "brisk-test";
  std::unique_ptr<ChildProcess> _process;
  unsigned long _window = 0;
};

}  // namespace brisk::testing
