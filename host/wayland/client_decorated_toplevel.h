#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/geometry.h"
#include "host/wayland/buffer_pool.h"
#include "host/wayland/surface_scale.h"
#include "host/wayland/title_bar.h"
#include "host/wayland/toplevel.h"
#include "host/wayland/window_frame.h"
#include "host/wayland/xdg_toplevel_states.h"

struct wl_subsurface;
struct wl_surface;
struct wp_viewport;
struct xdg_surface;
struct xdg_toplevel;

namespace brisk {

class WaylandConnection;

/// An xdg-shell toplevel that decorates itself, for compositors that decorate nothing: a title bar on a
/// subsurface above the content, whose title moves the window (twice quickly: maximizes it) and whose
/// buttons minimize, maximize and close it, and a frame around both, on subsurfaces below, where the
/// window's shadow falls and the pointer resizes it. The window's geometry is the bar and the content; a
/// fullscreen window shows neither bar nor frame, and a maximized or tiled one no frame. Sizes it hands
/// the window are the content's. Without a subcompositor it goes undecorated.
class ClientDecoratedToplevel final : public Toplevel {
 public:
  struct Options {
    /// The application's reverse-DNS id.
    std::string applicationId;
    /// The smallest content size, in logical pixels.
    PixelSize minimumSize;
  };

  /// Makes `surface`, which has never had a buffer, a toplevel.
  ClientDecoratedToplevel(WaylandConnection& connection, wl_surface* surface, Options options,
                          Handlers handlers);
  /// Destroys the decorations' surfaces, the toplevel and the xdg_surface.
  ~ClientDecoratedToplevel() override;

  void setTitle(const std::string& title) override;
  void map() override;
  void acknowledge(PixelSize size) override;
  ResizeEdge pointer(const DecorationPointer& event) override;
  void setScale(SurfaceScale scale) override;
  void setBrightness(Brightness brightness) override;

 private:
  friend struct ClientDecoratedEvents;

  /// One side of the frame.
  struct FrameStrip {
    wl_surface* surface = nullptr;
    wl_subsurface* subsurface = nullptr;
    wp_viewport* viewport = nullptr;
    std::unique_ptr<BufferPool> buffers;
    /// Where the pointer is on it.
    Point pointer;
  };

  bool barShown() const { return _bar != nullptr && !_states.fullscreen; }
  bool frameShown() const {
    return _strips[0].surface != nullptr && !_states.fullscreen && !_states.maximized && !_states.tiled;
  }
  void surfaceConfigured(std::uint32_t serial);
  /// Shows the decorations for the content size and states acknowledged, at the scale set; they take
  /// effect with the window's next commit.
  void updateDecorations();
  /// Paints the bar anew when what it shows changed.
  void drawBar();
  /// Shows the frame for the content size and scale, or hides it, when that changed.
  void drawFrame();
  void barPointer(const DecorationPointer& event);
  ResizeEdge framePointer(window_frame::Side side, const DecorationPointer& event);
  /// Draws a change of the bar's look at once: the window's surface is committed, which shows it.
  void setLook(const title_bar::Look& look);

  WaylandConnection& _connection;
  wl_surface* _surface;
  Handlers _handlers;
  xdg_surface* _xdgSurface = nullptr;
  xdg_toplevel* _toplevel = nullptr;

  wl_surface* _bar = nullptr;
  wl_subsurface* _barSubsurface = nullptr;
  wp_viewport* _barViewport = nullptr;
  std::unique_ptr<BufferPool> _barBuffers;

  /// By window_frame::Side; without surfaces when there is no subcompositor.
  std::array<FrameStrip, 4> _strips;
  /// The content size and scale the frame shows; nothing while it is hidden.
  std::optional<std::pair<PixelSize, SurfaceScale>> _drawnFrame;

  /// The configure being read, and the one being handled, whose serial acknowledge() answers.
  ToplevelConfigure _pending;
  XdgToplevelStates _pendingStates;
  std::optional<std::uint32_t> _serial;
  /// What the window was last configured to and took.
  XdgToplevelStates _states;
  PixelSize _size;
  /// The scale of the window's last commit; unknown before its first frame, when the bar waits for it.
  std::optional<SurfaceScale> _scale;

  /// What the bar shows, and what its last buffer has.
  title_bar::Look _look;
  std::optional<title_bar::Look> _drawnLook;
  int _drawnWidth = 0;
  std::optional<SurfaceScale> _drawnScale;
  /// Where the pointer is on the bar, and the last press on the title (to tell a double click).
  Point _barPointer;
  std::optional<std::uint32_t> _lastTitlePressMs;
};

}  // namespace brisk
