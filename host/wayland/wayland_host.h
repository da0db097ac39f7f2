#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/geometry.h"
#include "core/scheduler.h"
#include "host/atspi/atspi_bridge.h"
#include "host/host.h"
#include "host/linux/appearance_portal.h"
#include "host/linux/bus_thread.h"
#include "host/wayland/buffer_ring.h"
#include "host/wayland/cross_thread_queue.h"
#include "host/wayland/shm_buffer.h"
#include "host/wayland/wayland_connection.h"
#include "host/wayland/wayland_seat.h"
#include "host/wayland/wayland_window.h"
#include "render/view_tree.h"

namespace brisk {

/// How a WaylandHost's window opens.
struct WaylandHostOptions {
  /// The size the window opens at when the compositor leaves it to the window, in logical pixels.
  PixelSize size{800, 600};
  /// The application's reverse-DNS id (as in its launcher entry's name).
  std::string applicationId;
};

/// A desktop window on a Wayland compositor, painted in software into shared-memory buffers that the
/// compositor reads directly. Frames come when the compositor asks for them (so a hidden window draws
/// nothing) and an idle window sleeps without wake-ups. Text and edges are drawn at the scale the
/// compositor asks for, fractional ones included where it offers them. Its title follows
/// ViewTree::title(); dark or light comes from the XDG desktop portal, asked in the background and followed
/// while running. Only one window host may exist at a time.
class WaylandHost final : public Host {
 public:
  /// Opens the window on `connection`. Throws WaylandError when the compositor cannot show it.
  explicit WaylandHost(std::unique_ptr<WaylandConnection> connection, WaylandHostOptions options = {});
  WaylandHost(const WaylandHost&) = delete;
  WaylandHost& operator=(const WaylandHost&) = delete;
  ~WaylandHost() override;

  ViewTree& viewTree() override { return _tree; }
  Scheduler& scheduler() override { return _scheduler; }
  /// Runs the event loop until the window is closed; returns 0. Throws WaylandError when the compositor
  /// goes away.
  int run() override;
  /// Runs the event loop until `done` returns true (checked between turns), the window is closed, or
  /// `timeout` passes. Returns whether `done` returned true.
  bool runUntil(const std::function<bool()>& done, Duration timeout);

  bool isOpen() const { return _open; }
  /// Device pixels per logical pixel.
  double devicePixelRatio() const { return _window.scale().devicePixelRatio(); }
  /// Frames presented since the window opened.
  int frameCount() const { return _frameCount; }
  /// How many times the compositor has asked for a next frame; frameCount() never runs more than one
  /// ahead of it.
  int framesAskedFor() const { return _window.framesAskedFor(); }
  /// How many buffers the window has made; never more than BufferRing::kMaxBuffers.
  int bufferCount() const { return _ring.count(); }

 private:
  bool loop(const std::function<bool()>& done, std::optional<TimePoint> until);
  bool frameDue() const;
  std::optional<TimePoint> nextWakeUp(std::optional<TimePoint> until) const;
  void waitForEvents(std::optional<TimePoint> wakeUp);
  void drawFrame();
  void present(int slot, std::span<const Rect> damage);
  void resizeTree();

  std::unique_ptr<WaylandConnection> _connection;
  Scheduler _scheduler;
  // Set by the window's events, which may come while it is being made: before it, so that they exist.
  bool _geometryChanged = true;
  bool _open = true;
  WaylandWindow _window;
  ViewTree _tree;
  WaylandSeat _seat;
  BufferRing _ring;
  std::array<std::unique_ptr<ShmBuffer>, BufferRing::kMaxBuffers> _buffers;
  /// The size and scale the tree was last laid out for.
  PixelSize _treeSize;
  SurfaceScale _treeScale = SurfaceScale::whole(1);
  /// Set after a frame that changed nothing, which the compositor is not asked to pace.
  std::optional<TimePoint> _notBefore;
  int _frameCount = 0;
  CrossThreadQueue _fromOtherThreads;
  // Screen readers; on Wayland extents are in the surface's logical pixels, as the window has no place.
  BusThread _busThread;
  std::optional<AtspiBridge> _accessibility;
  // Declared last so that it stops before anything it posts to goes away.
  AppearancePortal _appearance;
};

}  // namespace brisk
