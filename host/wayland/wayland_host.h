#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "core/geometry.h"
#include "host/descriptor_wait.h"
#include "host/linux/linux_window_host.h"
#include "host/wayland/buffer_ring.h"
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
/// compositor reads directly. The window shows with its first frame, titled; frames come when the
/// compositor asks for them (so a hidden window draws nothing) and an idle window sleeps without
/// wake-ups. Text and edges are drawn at the scale the compositor asks for, fractional ones included where
/// it offers them. Its title follows ViewTree::title(). A window has no place on a Wayland screen: what it
/// tells screen readers is in its surface's logical pixels. Only one window host may exist at a time.
class WaylandHost final : public LinuxWindowHost {
 public:
  /// Makes the window on `connection`. Throws WaylandError when the compositor cannot host it.
  explicit WaylandHost(std::unique_ptr<WaylandConnection> connection, WaylandHostOptions options = {});
  WaylandHost(const WaylandHost&) = delete;
  WaylandHost& operator=(const WaylandHost&) = delete;
  ~WaylandHost() override;

  ViewTree& viewTree() override { return _tree; }

  /// Device pixels per logical pixel.
  double devicePixelRatio() const { return _window.scale().devicePixelRatio(); }
  /// How many times the compositor has asked for a next frame; frames shown never run more than one
  /// ahead of it.
  int framesAskedFor() const { return _window.framesAskedFor(); }
  /// How many buffers the window has made.
  int buffersMade() const { return _buffersMade; }

 private:
  void dispatchEvents() override;
  bool readyForFrame() const override;
  NextFrame drawFrame() override;
  void waitForEvents(std::optional<TimePoint> deadline) override;
  void resizeTree();

  std::unique_ptr<WaylandConnection> _connection;
  // Before anything that posts from another thread, so that it wakes the loop from the start.
  DescriptorWait _wait;
  // Set by the window's events, which may come while it is being made: before it, so that they exist.
  bool _geometryChanged = true;
  WaylandWindow _window;
  ViewTree _tree;
  WaylandSeat _seat;
  BufferRing _ring;
  std::array<std::unique_ptr<ShmBuffer>, BufferRing::kMaxBuffers> _buffers;
  int _buffersMade = 0;
  bool _presented = false;  // a frame has been shown
  /// The size and scale the tree was last laid out for.
  PixelSize _treeSize;
  SurfaceScale _treeScale = SurfaceScale::whole(1);
};

}  // namespace brisk
