#pragma once

#include <optional>
#include <string>

#include "core/geometry.h"
#include "host/wayland/toplevel.h"

struct libdecor;
struct libdecor_configuration;
struct libdecor_frame;
struct wl_surface;

namespace brisk {

class WaylandConnection;

/// A toplevel made and decorated through libdecor, whose plug-in draws the title bar and borders on
/// subsurfaces of its own, so that the window can be moved, resized and closed where the compositor
/// decorates nothing. libdecor never learns of the compositor's decorations (xdg-decoration): it would
/// leave the object it asks them with alive past the toplevel.
class LibdecorToplevel final : public Toplevel {
 public:
  struct Options {
    /// The application's reverse-DNS id.
    std::string applicationId;
    /// The smallest content size while floating, in logical pixels.
    PixelSize minimumSize;
  };

  /// Makes `surface` a toplevel through libdecor. Throws WaylandError when libdecor cannot; nothing of it
  /// is left then.
  LibdecorToplevel(WaylandConnection& connection, wl_surface* surface, Options options, Handlers handlers);
  ~LibdecorToplevel() override;

  void setTitle(const std::string& title) override;
  void map() override;
  void acknowledge(PixelSize size) override;
  void dispatch() override;
  std::optional<int> fd() const override;

 private:
  friend struct LibdecorEvents;

  void release();

  WaylandConnection& _connection;
  wl_surface* _surface;
  Handlers _handlers;
  libdecor* _decor = nullptr;
  libdecor_frame* _frame = nullptr;
  /// The configure being handled, which acknowledge() commits.
  libdecor_configuration* _configuration = nullptr;
  /// The states of the last configure that had any.
  ToplevelConfigure _states;
  std::optional<std::string> _failure;
};

}  // namespace brisk
