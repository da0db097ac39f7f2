#include "host/x11/x11_host.h"

#include <errno.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "core/assert.h"
#include "host/x11/x11_reply.h"
#include "paint/surface.h"

namespace brisk {
namespace {

bool gX11HostExists = false;

x11::Window::Options windowOptions(const X11HostOptions& options, PixelSize size, PixelSize minimumSize) {
  BRISK_ASSERT(!gX11HostExists, "Only one X11Host may exist at a time. Destroy the first one.");
  return {.size = size,
          .minimumSize = minimumSize,
          .instanceName = program_invocation_short_name,
          .className = options.applicationId.empty() ? std::string(program_invocation_short_name)
                                                     : options.applicationId,
          .icon = options.icon};
}

}  // namespace

X11Host::X11Host(std::unique_ptr<x11::Connection> connection, X11HostOptions options)
    : _connection(std::move(connection)),
      _wait(scheduler(), terminationSignalsFd()),
      _settings(*_connection),
      _devicePixelRatio(_settings.devicePixelRatio()),
      _window(*_connection, windowOptions(options, deviceSize(options.size), deviceSize(_minimumSize)),
              {.closeRequested = [this] { close(); }}),
      _tree(scheduler(), logicalSize(_window.size()), _devicePixelRatio),
      _presenter(*_connection, _window.id(), _window.depth()),
      _seat(*_connection, _window.id(), seatEventsFor(_tree), [this] { return _devicePixelRatio; }) {
  gX11HostExists = true;
  _tree.onTitleChanged = [this](const std::string& title) {
    if (_window.mapped()) _window.setTitle(title);
  };
  ViewTree::setCurrent(&_tree);
  reportWindowGeometry();
}

X11Host::~X11Host() {
  _tree.onTitleChanged = nullptr;
  gX11HostExists = false;
}

PixelSize X11Host::deviceSize(Size logical) const {
  return {static_cast<int>(std::lround(logical.width * _devicePixelRatio)),
          static_cast<int>(std::lround(logical.height * _devicePixelRatio))};
}

Size X11Host::logicalSize(PixelSize device) const {
  return {device.width / _devicePixelRatio, device.height / _devicePixelRatio};
}

void X11Host::dispatchEvents() {
  xcb_connection_t* c = _connection->get();
  while (const x11::Reply<xcb_generic_event_t> event{xcb_poll_for_event(c)}) handle(*event);
  _connection->check();
}

void X11Host::handle(const xcb_generic_event_t& event) {
  if (_presenter.handle(event) || _seat.handle(event)) return;
  if (_window.handle(event)) {
    followWindowGeometry();
  } else if (_settings.handle(event)) {
    followSettings();
    windowSystemSettingsChanged();
  } else if ((event.response_type & 0x7F) == XCB_EXPOSE) {
    exposed(reinterpret_cast<const xcb_expose_event_t&>(event));
  }
}

void X11Host::exposed(const xcb_expose_event_t& expose) {
  if (expose.window != _window.id()) return;
  _exposed.push_back({expose.x, expose.y, expose.width, expose.height});
  // The server says how many more of this series follow: one put for all of them.
  if (expose.count != 0) return;
  if (!_pixelsWhole) {
    // The pixels were freed, or hold only what changed since: the tree paints the uncovered areas again.
    for (const PixelRect& area : _exposed) {
      _tree.addDamage({area.x / _devicePixelRatio, area.y / _devicePixelRatio, area.width / _devicePixelRatio,
                       area.height / _devicePixelRatio});
    }
    _exposed.clear();
    return;
  }
  // What lies beyond the pixels painted so far comes with the next frame.
  const PixelRect painted{0, 0, _presenter.size().width, _presenter.size().height};
  std::erase_if(_exposed, [&painted](PixelRect& area) {
    area = area.intersected(painted);
    return area.isEmpty();
  });
  _presenter.present(_exposed);
  _pixelsUnput = false;
  _exposed.clear();
}

void X11Host::followWindowGeometry() {
  const Size logical = logicalSize(_window.size());
  if (logical != _tree.logicalSize()) _tree.resize(logical, _devicePixelRatio);
  reportWindowGeometry();
}

void X11Host::reportWindowGeometry() {
  // The screen's pixels are the window's device pixels.
  setWindowGeometry({.screenX = _window.area().x, .screenY = _window.area().y, .scale = _devicePixelRatio});
}

void X11Host::followSettings() {
  const double ratio = _settings.devicePixelRatio();
  if (ratio == _devicePixelRatio) return;
  // The window keeps its logical size: its pixels grow or shrink with the ratio.
  const Size logical = _tree.logicalSize();
  _devicePixelRatio = ratio;
  _window.resize(deviceSize(logical), deviceSize(_minimumSize));
  _tree.resize(logical, ratio);
  reportWindowGeometry();
}

std::optional<bool> X11Host::windowSystemAnimations() const {
  const auto enabled = x11::integerSetting(_settings.settings(), "Gtk/EnableAnimations");
  return enabled ? std::optional<bool>(*enabled != 0) : std::nullopt;
}

bool X11Host::readyForFrame() const {
  return !_presenter.busy();
}

EventLoopHost::NextFrame X11Host::drawFrame() {
  // The pixels are as large as the tree's logical size at its ratio, which the window follows.
  const PixelSize device = deviceSize(_tree.logicalSize());
  const PixelSize size{std::clamp(device.width, 1, Surface::kMaxSide),
                       std::clamp(device.height, 1, Surface::kMaxSide)};
  const bool fresh = _surface == nullptr || _presenter.size() != size;
  // The presenter makes new pixels only for a new size or after release(), which drops the surface too.
  std::uint8_t* pixels = _presenter.pixels(size);
  if (fresh) _surface = std::make_unique<Surface>(pixels, size.width, size.height, _presenter.stride());
  const std::vector<PixelRect>& damage = _tree.drawFrame(*_surface);
  if (fresh) {
    const PixelRect whole{0, 0, size.width, size.height};
    _pixelsWhole = std::any_of(damage.begin(), damage.end(),
                               [&whole](const PixelRect& area) { return area.intersected(whole) == whole; });
  }
  if (!_window.mapped()) {
    _pixelsUnput = true;
    // The title is known by now: the application's first build has run. Mapped, the window is exposed,
    // and the exposure puts the frame on screen.
    _window.map(_tree.title());
    _seat.setCursor();
  } else {
    _presenter.present(damage);
  }
  // The frame goes out with the turn that drew it, not only once the loop next sleeps: a frame drawn while
  // the loop is kept busy shows as soon as one drawn before a sleep.
  _connection->flush();
  return NextFrame::afterInterval;
}

void X11Host::releasePixelsWhenIdle() {
  if (_surface == nullptr || _pixelsUnput || _presenter.busy() || scheduler().frameRequested()) return;
  _surface.reset();
  _presenter.release();
  _pixelsWhole = false;
}

void X11Host::waitForEvents(std::optional<TimePoint> deadline) {
  releasePixelsWhenIdle();
  _connection->flush();
  // Events read while waiting for a reply are in XCB's queue already; the socket would not wake for them.
  if (const x11::Reply<xcb_generic_event_t> event{xcb_poll_for_queued_event(_connection->get())}) {
    handle(*event);
    return;
  }
  std::array<pollfd, 1> watched{{{xcb_get_file_descriptor(_connection->get()), POLLIN, 0}}};
  _wait.wait(watched, deadline);
}

}  // namespace brisk
