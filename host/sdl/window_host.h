#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

#include "core/geometry.h"
#include "host/event_loop_host.h"
#include "host/no_display_error.h"
#include "host/sdl/display_scale.h"
#include "host/sdl/window_surface.h"
#ifdef __APPLE__
#include "host/sdl/apple/effective_appearance.h"
#endif
#include "render/view_tree.h"

struct SDL_Window;
union SDL_Event;

namespace brisk {

/// A resizable desktop window through SDL, painted in software: the macOS host. (On Linux the X11 and
/// Wayland hosts show the program; this one runs there in tests, over SDL's X11 driver, so that what it
/// shares with the Mac runs.) It sleeps in SDL's wait until there is something to do; work posted from
/// another thread and termination signals wake that wait with an event of SDL's own, which wakes the Cocoa
/// wait as well. Its title follows ViewTree::title(); on macOS dark or light is the application's
/// effective appearance, read once. Only one window host may exist at a time.
class WindowHost final : public EventLoopHost {
 public:
  /// The size a window opens at, in logical pixels.
  static constexpr Size kDefaultSize{800, 600};

  /// Opens the window at `logicalSize` (logical pixels). Throws NoDisplayError when there is no display
  /// to open it on, std::runtime_error when the window cannot be made for another reason.
  explicit WindowHost(Size logicalSize = kDefaultSize);
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;
  ~WindowHost() override;

  ViewTree& viewTree() override { return _tree; }
  /// Device pixels per logical pixel.
  double devicePixelRatio() const { return _scale.devicePixelRatio; }

 private:
  /// Starts and stops SDL's video subsystem around the host's lifetime.
  struct VideoSubsystem {
    VideoSubsystem();
    ~VideoSubsystem();
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;
  };
  struct WindowDeleter {
    void operator()(SDL_Window* window) const;
  };

  void dispatchEvents() override;
  bool readyForFrame() const override { return true; }
  NextFrame drawFrame() override;
  void waitForEvents(std::optional<TimePoint> deadline) override;
  void handle(const SDL_Event& event);
  void handleWindowEvent(const SDL_Event& event);
  Size logicalWindowSize() const;
  void wakeOnTerminationSignals();

  VideoSubsystem _video;
  std::unique_ptr<SDL_Window, WindowDeleter> _window;
  WindowScale _scale;
  ViewTree _tree;
  WindowSurface _windowSurface;
  std::uint32_t _wakeUpEvent;       // another thread posted work, or a signal came
  int _stopWatching[2] = {-1, -1};  // a pipe that ends the signal watcher
  std::thread _signalWatcher;
};

}  // namespace brisk
