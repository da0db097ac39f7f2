#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/geometry.h"
#include "core/scheduler.h"
#include "host/host.h"
#ifdef __APPLE__
#include "host/sdl/apple/effective_appearance.h"
#else
#include "host/atspi/atspi_bridge.h"
#include "host/linux/appearance_portal.h"
#include "host/linux/bus_thread.h"
#endif
#include "host/sdl/display_scale.h"
#include "host/sdl/no_display_error.h"
#include "host/sdl/window_surface.h"
#ifndef __APPLE__
#include "host/sdl/x_event_wait.h"
#endif
#include "render/view_tree.h"

struct SDL_Window;
union SDL_Event;

namespace brisk {

/// Where dark or light comes from: the application's appearance in AppKit, or the XDG desktop portal.
#ifdef __APPLE__
using DesktopAppearance = EffectiveAppearance;
#else
using DesktopAppearance = AppearancePortal;
#endif

/// A resizable desktop window, painted in software, with an event loop that sleeps until there is
/// something to do. Its title follows ViewTree::title(). Dark or light comes from the desktop: on Linux from
/// the XDG desktop portal, which is asked in the background so that start-up never waits for it, and
/// followed while the window is open; on macOS from the application's effective appearance, read once.
/// On Linux, screen readers see the view tree through the AT-SPI bridge. Only one window host may exist at
/// a time.
class WindowHost final : public Host {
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
  Scheduler& scheduler() override { return _scheduler; }
  /// Runs the event loop until the window is closed; returns 0.
  int run() override;
  /// Runs the event loop until `done` returns true (checked between turns), the window is closed, or
  /// `timeout` passes. Returns whether `done` returned true.
  bool runUntil(const std::function<bool()>& done, Duration timeout);
  /// False once the user has closed the window.
  bool isOpen() const { return _open; }
  /// Device pixels per logical pixel.
  double devicePixelRatio() const { return _scale.devicePixelRatio; }
  /// Frames drawn since the window opened.
  int frameCount() const { return _frameCount; }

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

  bool loop(const std::function<bool()>& done, std::optional<TimePoint> until);
  /// Sleeps until an event or `wakeUp` (none: until an event). Returns false when it slept until
  /// `wakeUp` and nothing came; handles an event SDL hands over on the way.
  bool waitForEvents(std::optional<TimePoint> wakeUp);
  void pushEvent(SDL_Event& event);
  std::optional<TimePoint> nextWakeUp(std::optional<TimePoint> until) const;
  void handle(const SDL_Event& event);
  void handleWindowEvent(const SDL_Event& event);
  void drawFrame();
  Size logicalWindowSize() const;
  std::unique_ptr<DesktopAppearance> followDesktopBrightness(std::uint32_t eventType);
  void tellScreenReadersWhereTheWindowIs();

  VideoSubsystem _video;
  std::unique_ptr<SDL_Window, WindowDeleter> _window;
  WindowScale _scale;
  Scheduler _scheduler;
  ViewTree _tree;
  WindowSurface _windowSurface;
  std::optional<TimePoint> _lastFrame;
  int _frameCount = 0;
  bool _open = true;
  std::uint32_t _brightnessEvent;
  std::uint32_t _wakeUpEvent;  // another thread posted work for the loop
#ifndef __APPLE__
  std::unique_ptr<XEventWait> _xWait;  // none when SDL does not show the window through X11
#endif
#ifndef __APPLE__
  BusThread _busThread;
  std::optional<AtspiBridge> _accessibility;
#endif
  // Declared last so that it stops before anything it could post to goes away.
  std::unique_ptr<DesktopAppearance> _appearance;
};

}  // namespace brisk
