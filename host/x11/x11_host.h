#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/geometry.h"
#include "host/descriptor_wait.h"
#include "host/linux/linux_window_host.h"
#include "host/x11/display_settings.h"
#include "host/x11/x11_connection.h"
#include "host/x11/x11_presenter.h"
#include "host/x11/x11_seat.h"
#include "host/x11/x11_window.h"
#include "paint/surface.h"
#include "render/view_tree.h"

namespace brisk {

/// How an X11Host's window opens.
struct X11HostOptions {
  /// The size the window opens at, in logical pixels.
  Size size{800, 600};
  /// The application's reverse-DNS id (as in its launcher entry's name): the window's class.
  std::string applicationId;
  /// The window's icon as _NET_WM_ICON words: for each size, width, height and 0xAARRGGBB pixels.
  std::span<const std::uint32_t> icon;
};

/// A desktop window on an X server, spoken to through XCB on one connection and painted in software;
/// the pixels reach the server in shared memory where it can (MIT-SHM), inside the requests where it
/// cannot. The window shows with its first frame, titled; later frames come at most every kFrameInterval
/// and only once the server has read the last one's pixels, and an idle window sleeps without
/// wake-ups. Idle, it also frees its pixels, which the server keeps on screen: the next frame paints what
/// changed into new ones, and an exposure then repaints what it uncovers rather than putting it back. The
/// pixel ratio comes from the desktop's settings (an XSETTINGS manager's Xft/DPI, else the Xft.dpi resource)
/// and follows their changes live, keeping the window's logical size. Its title follows ViewTree::title().
/// When the server goes away or another program destroys the window, run() throws X11Error. Only one window
/// host may exist at a time.
class X11Host final : public LinuxWindowHost {
 public:
  /// Makes the window on `connection`. Throws X11Error when the server cannot show it.
  explicit X11Host(std::unique_ptr<x11::Connection> connection, X11HostOptions options = {});
  X11Host(const X11Host&) = delete;
  X11Host& operator=(const X11Host&) = delete;
  ~X11Host() override;

  ViewTree& viewTree() override { return _tree; }

  /// Device pixels per logical pixel.
  double devicePixelRatio() const { return _devicePixelRatio; }
  /// What the desktop's XSETTINGS manager says (empty while none runs), kept up to date.
  const x11::Settings& desktopSettings() const { return _settings.settings(); }
  /// The X window, for tests that look at it from outside.
  xcb_window_t window() const { return _window.id(); }
  /// What the XSETTINGS manager's Gtk/EnableAnimations says.
  std::optional<bool> windowSystemAnimations() const override;

 private:
  void dispatchEvents() override;
  bool readyForFrame() const override;
  NextFrame drawFrame() override;
  void waitForEvents(std::optional<TimePoint> deadline) override;
  void handle(const xcb_generic_event_t& event);
  void exposed(const xcb_expose_event_t& expose);
  /// Frees the pixels once the server has all that was painted and no frame is asked for.
  void releasePixelsWhenIdle();
  void followSettings();
  void followWindowGeometry();
  void reportWindowGeometry();
  PixelSize deviceSize(Size logical) const;
  Size logicalSize(PixelSize device) const;

  std::unique_ptr<x11::Connection> _connection;
  // Before anything that posts from another thread, so that it wakes the loop from the start.
  DescriptorWait _wait;
  x11::DisplaySettings _settings;
  double _devicePixelRatio;
  Size _minimumSize{320, 240};
  x11::Window _window;
  ViewTree _tree;
  x11::Presenter _presenter;
  std::unique_ptr<Surface> _surface;  // over the presenter's pixels
  bool _pixelsWhole = false;  // the pixels hold the whole window as last painted, so exposures are put back
  bool _pixelsUnput = false;  // a frame painted before the window showed waits for its first exposure
  x11::Seat _seat;
  std::vector<PixelRect> _exposed;  // gathered until the last of a series of exposures
};

}  // namespace brisk
