#pragma once

// A Wayland compositor for window tests, running as a window of a private X server, so that its seat takes
// real X input (xdotool, XTest) and its output can be read as that window's pixels. What the compositors
// share: a runtime directory of their own, a log, a window, a socket, and an end.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "testing/child_process.h"

namespace brisk::testing {

class XConnection;

/// One nested compositor, stopped again and its runtime directory removed when this goes away.
class NestedCompositor {
 public:
  NestedCompositor(const NestedCompositor&) = delete;
  NestedCompositor& operator=(const NestedCompositor&) = delete;
  virtual ~NestedCompositor();

  /// Its program's name, such as "weston".
  const std::string& name() const { return _name; }
  /// The values for XDG_RUNTIME_DIR and WAYLAND_DISPLAY, as a session would set them.
  const std::filesystem::path& runtimeDirectory() const { return _runtimeDirectory; }
  const std::string& socketName() const { return _socketName; }
  /// The environment of a Wayland client in this session: DISPLAY stays set, as in a desktop session
  /// that also runs an X server for older programs.
  std::vector<EnvironmentChange> clientEnvironment() const;
  /// Sets the same in this process, for a window host under test.
  void becomeClient() const;

  /// The compositor's X window, whose pixels are the output's.
  unsigned long window() const { return _window; }
  /// What the compositor has logged so far, for a look at a failure.
  std::string log() const;
  /// Ends the compositor now (SIGTERM), as when a session ends under its windows.
  void stop();

 protected:
  /// How one compositor starts and how to tell that it is up.
  struct Launch {
    /// Its command line; what it writes on its standard output and error goes to log().
    std::vector<std::string> argv;
    /// Its environment beyond the X display and the runtime directory, which it is given.
    std::vector<EnvironmentChange> environment;
    /// The socket it is told to take, or nothing for one that picks its own (wayland-N).
    std::optional<std::string> socketName;
    /// Finds its X window; nothing until there is one. Without it, the window is the first top-level
    /// window that was not there before the compositor started.
    std::function<std::optional<unsigned long>(XConnection&)> findWindow;
    /// The window's size in device pixels once the output is set up.
    int width = 0;
    int height = 0;
  };

  /// Makes the runtime directory, named after `name`.
  explicit NestedCompositor(std::string name);

  /// Starts the compositor on X display `xDisplay` and waits (bounded) until its window is on screen at
  /// its size and its socket takes clients. Throws std::runtime_error when it does not get there.
  void start(const std::string& xDisplay, const Launch& launch);
  /// The file behind log(), for a compositor told to write its log there itself.
  std::filesystem::path logFile() const;

 private:
  std::string _name;
  std::filesystem::path _runtimeDirectory;
  std::string _socketName;
  std::unique_ptr<ChildProcess> _process;
  unsigned long _window = 0;
};

}  // namespace brisk::testing
