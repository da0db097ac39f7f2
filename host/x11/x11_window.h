#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "core/geometry.h"

namespace brisk::x11 {

class Connection;

/// A top-level X window with what window managers read of it (ICCCM, EWMH): WM_CLASS, WM_NAME and
/// _NET_WM_NAME, WM_CLIENT_MACHINE and _NET_WM_PID, WM_PROTOCOLS (WM_DELETE_WINDOW and _NET_WM_PING),
/// WM_HINTS, size hints and _NET_WM_ICON. Its visual takes the painting layer's pixels as they are. It
/// shows once map() is called, with the title it has then.
class Window {
 public:
  struct Options {
    /// The size it opens at, in device pixels.
    PixelSize size{800, 600};
    /// The smallest size the user can make it, in device pixels.
    PixelSize minimumSize{320, 240};
    /// WM_CLASS: the program's name and the application's class (its reverse-DNS id).
    std::string instanceName;
    std::string className;
    /// _NET_WM_ICON's words: for each size, its width, its height and its 0xAARRGGBB pixels row by row.
    std::span<const std::uint32_t> icon;
  };

  struct Handlers {
    /// The window manager asks to close the window (WM_DELETE_WINDOW).
    std::function<void()> closeRequested;
  };

  /// Makes the window, unmapped. Throws X11Error when the screen has no visual for its pixels.
  Window(Connection& connection, const Options& options, Handlers handlers);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  xcb_window_t id() const { return _window; }
  std::uint8_t depth() const { return _depth; }
  /// The size the server last said it has, in device pixels.
  PixelSize size() const { return {_area.width, _area.height}; }
  /// Where it is on the screen and its size, in device pixels: its place as the server or the window
  /// manager last told it (the top-left corner until then).
  const PixelRect& area() const { return _area; }
  bool mapped() const { return _mapped; }

  /// Shows the window titled `title`.
  void map(const std::string& title);
  void setTitle(const std::string& title);
  /// Asks for a new size (device pixels) and a new smallest size, as after a change of pixel ratio.
  void resize(PixelSize size, PixelSize minimumSize);

  /// Takes the events that concern the window itself: configure (its size and place), reparenting,
  /// client messages (close, ping). Returns whether `event` was one. Throws X11Error when another program
  /// destroyed the window.
  bool handle(const xcb_generic_event_t& event);

 private:
  void setProperty(xcb_atom_t property, xcb_atom_t type, std::uint8_t format, std::uint32_t count,
                   const void* data);
  void setSizeHints(PixelSize minimumSize);
  bool windowManagerRuns() const;

  Connection& _connection;
  Handlers _handlers;
  xcb_window_t _window = 0;
  xcb_colormap_t _colormap = 0;
  std::uint8_t _depth = 0;
  PixelRect _area;
  // Inside a window manager's frame, whose events give places relative to the frame.
  bool _reparented = false;
  bool _mapped = false;
  bool _destroyed = false;
};

}  // namespace brisk::x11
