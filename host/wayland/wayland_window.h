#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "host/wayland/buffer_geometry.h"
#include "host/wayland/surface_scale.h"
#include "host/wayland/toplevel.h"

struct wl_callback;
struct wl_output;
struct wl_surface;
struct wp_fractional_scale_v1;
struct wp_viewport;

namespace brisk {

class ShmBuffer;
class WaylandConnection;

/// A toplevel window, decorated so that it can be moved, resized and closed everywhere: by the compositor
/// where it offers to (xdg-decoration), else by decorations it draws itself. A compositor that offers to
/// and then asks the window to decorate itself gets the window's own before anything is shown. It shows once
/// map() is called, with the title it has then, follows the compositor's configure events and its scale, and
/// paces frames with frame callbacks.
class WaylandWindow {
 public:
  struct Options {
    /// The size it opens at when the compositor leaves that to the window, in logical pixels.
    PixelSize size{800, 600};
    /// The smallest size the user can make it, in logical pixels.
    PixelSize minimumSize{320, 240};
    /// The application's reverse-DNS id, which desktops match to its launcher entry.
    std::string applicationId;
  };

  struct Handlers {
    /// The compositor gave the window a (new) size or state; read size().
    std::function<void()> configured;
    /// The scale the window should be drawn at changed; read scale().
    std::function<void()> scaleChanged;
    /// The user asked to close the window.
    std::function<void()> closeRequested;
  };

  /// Creates the window, not shown yet. Throws WaylandError when the compositor cannot host it; nothing of
  /// it is left then.
  WaylandWindow(WaylandConnection& connection, Options options, Handlers handlers);
  WaylandWindow(const WaylandWindow&) = delete;
  WaylandWindow& operator=(const WaylandWindow&) = delete;
  ~WaylandWindow();

  wl_surface* surface() const { return _surface; }
  /// The size the compositor configured, in logical pixels.
  PixelSize size() const { return _size; }
  SurfaceScale scale() const { return _scales.scale(); }
  bool maximized() const { return _maximized; }
  bool fullscreen() const { return _fullscreen; }

  /// Shows the window titled `title`: the compositor answers with its first configure event.
  void map(const std::string& title);
  bool mapped() const { return _mapped; }
  /// Whether the compositor has configured the window, so that frames can be shown.
  bool configured() const { return _configured; }
  void setTitle(const std::string& title);
  /// Hands the window to decorations of its own when the compositor asked it to draw them. Call once per
  /// turn of the loop, after dispatching the connection's events.
  void settleDecorations();
  /// What the pointer did over the decorations' surfaces; returns the edge whose cursor shows there.
  ResizeEdge decorationPointer(const DecorationPointer& event);
  /// The application shows light or dark from the next present() on; decorations the window draws follow.
  void setBrightness(Brightness brightness) { _toplevel->setBrightness(brightness); }

  /// Whether the compositor has yet to ask for the frame after the last one presented. Nothing is
  /// drawn meanwhile: it also holds back frame callbacks while the window cannot be seen.
  bool waitingForFrame() const { return _frameCallback != nullptr; }
  /// How many times the compositor has asked for a next frame since the window opened.
  int framesAskedFor() const { return _framesAskedFor; }
  /// Shows `buffer`, drawn for `logicalSize` at `scale`, repainted in `damage` (buffer pixels), and asks
  /// to be told when the compositor wants the next frame.
  void present(ShmBuffer& buffer, std::span<const PixelRect> damage, SurfaceScale scale,
               PixelSize logicalSize);

 private:
  friend struct WindowEvents;

  void release();
  Toplevel::Handlers toplevelHandlers();
  std::unique_ptr<Toplevel> serverDecoratedToplevel();
  std::unique_ptr<Toplevel> clientDecoratedToplevel();
  void configure(const ToplevelConfigure& configure);
  void outputsChanged();
  void applyGeometry(SurfaceScale scale, PixelSize logicalSize);

  WaylandConnection& _connection;
  Options _options;
  Handlers _handlers;
  wl_surface* _surface = nullptr;
  wp_viewport* _viewport = nullptr;
  wp_fractional_scale_v1* _fractionalScale = nullptr;
  std::unique_ptr<Toplevel> _toplevel;
  /// The compositor asked the window to draw its decorations, which it takes over next.
  bool _decorationsRefused = false;
  std::string _title;
  wl_callback* _frameCallback = nullptr;
  int _framesAskedFor = 0;
  ScaleTracker _scales;
  PixelSize _size;
  PixelSize _floatingSize;
  bool _mapped = false;
  bool _configured = false;
  bool _maximized = false;
  bool _fullscreen = false;
  std::optional<SurfaceScale> _committedScale;
  PixelSize _committedSize;
};

}  // namespace brisk
