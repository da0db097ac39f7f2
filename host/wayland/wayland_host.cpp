/*
 * Joins a connection, a window, a view tree, a seat and a ring of shared-memory buffers into a
 * host for the event loop. Configure and scale events only raise _geometryChanged;
 * dispatchEvents() then resizes the tree once for all of them. readyForFrame() gates drawFrame(),
 * which picks a buffer, brings it up to date, paints the damage and presents it. waitForEvents()
 * sleeps on the socket and reads it, leaving the events to the next dispatch.
 */
#include "host/wayland/wayland_host.h"

#include <wayland-client.h>

#include <array>
#include <cmath>
#include <vector>

#include "core/assert.h"

namespace brisk {
namespace {

bool gWaylandHostExists = false;

Size logical(PixelSize size) {
  return {static_cast<double>(size.width), static_cast<double>(size.height)};
}

// Runs while the members are being initialized, so the assertion fires before a second window is
// made.
WaylandWindow::Options windowOptions(const WaylandHostOptions& options) {
  BRISK_ASSERT(!gWaylandHostExists, "Only one WaylandHost may exist at a time. Destroy the first one.");
  return {.size = options.size, .applicationId = options.applicationId};
}

}  // namespace

WaylandHost::WaylandHost(std::unique_ptr<WaylandConnection> connection, WaylandHostOptions options)
    : _connection(std::move(connection)),
      _wait(scheduler(), terminationSignalsFd()),
      _window(*_connection, windowOptions(options),
              {.configured = [this] { _geometryChanged = true; },
               .scaleChanged = [this] { _geometryChanged = true; },
               .closeRequested = [this] { close(); }}),
      _tree(scheduler(), logical(_window.size()), _window.scale().devicePixelRatio()),
      _seat(*_connection, _window.surface(), scheduler(), seatEventsFor(_tree),
            [this] { return static_cast<int>(std::ceil(devicePixelRatio())); }) {
  // Set only once all members exist: a constructor that throws earlier leaves the flag clear for
  // another try.
  gWaylandHostExists = true;
  _seat.onDecorationPointer = [this](const DecorationPointer& event) {
    return _window.decorationPointer(event);
  };
  resizeTree();
  _tree.onTitleChanged = [this](const std::string& title) {
    // Before mapping, a title change is held back, as drawFrame() passes the current title to
    // map().
    if (_window.mapped()) _window.setTitle(title);
  };
  ViewTree::setCurrent(&_tree);
}

WaylandHost::~WaylandHost() {
  _tree.onTitleChanged = nullptr;
  gWaylandHostExists = false;
}

void WaylandHost::dispatchEvents() {
  _connection->dispatchPending();
  _window.settleDecorations();
  if (_geometryChanged) resizeTree();
}

bool WaylandHost::readyForFrame() const {
  // An unmapped window takes the first frame at once: drawing it maps the window.
  if (!_window.mapped()) return true;
  // A mapped window needs an answered configure, no frame callback outstanding and a buffer the
  // compositor is not reading.
  return _window.configured() && !_window.waitingForFrame() && _ring.anyFree();
}

// libwayland refuses to prepare a read while events are queued, hence the loop. Each successful
// prepare must be paired with a read or a cancel, on the throwing path too.
void WaylandHost::waitForEvents(std::optional<TimePoint> deadline) {
  wl_display* display = _connection->display();
  while (wl_display_prepare_read(display) != 0) _connection->dispatchPending();
  bool flushed = false;
  try {
    flushed = _connection->flush();
  } catch (...) {
    wl_display_cancel_read(display);
    throw;
  }
  // Once the first frame is on its way: the keymap compiles while the compositor shows it.
  if (_presented) _seat.compileKeymap();
  // Writability is watched only after a partial flush; a socket with room is always writable and
  // would end the sleep at once.
  std::array<pollfd, 1> watched{
      {{wl_display_get_fd(display), static_cast<short>(POLLIN | (flushed ? 0 : POLLOUT)), 0}}};
  _wait.wait(watched, deadline);
  if ((watched[0].revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
    if (wl_display_read_events(display) < 0) _connection->throwConnectionError();
  } else {
    wl_display_cancel_read(display);
  }
}

void WaylandHost::resizeTree() {
  _geometryChanged = false;
  const PixelSize size = _window.size();
  const SurfaceScale scale = _window.scale();
  if (size == _treeSize && scale == _treeScale) return;
  // Only a new scale concerns the cursor; a new size leaves its image as it is.
  if (scale != _treeScale) _seat.scaleChanged();
  _treeSize = size;
  _treeScale = scale;
  _tree.resize(logical(size), scale.devicePixelRatio());
}

EventLoopHost::NextFrame WaylandHost::drawFrame() {
  if (!_window.mapped()) {
    // The title is known by now: the application's first build has run.
    _window.map(_tree.title());
    return NextFrame::afterShowing;
  }
  const PixelSize bufferSize = shareableBufferSize(_treeScale.bufferSize(_treeSize));
  const auto frame = _ring.beginFrame(bufferSize);
  if (!frame) return NextFrame::whenAsked;
  const int slot = frame->slot;
  std::unique_ptr<ShmBuffer>& buffer = _buffers[slot];
  if (frame->allocate) {
    // Drops the old buffer first, so that the two do not take up memory together.
    buffer.reset();
    buffer =
        std::make_unique<ShmBuffer>(_connection->shm(), bufferSize, [this, slot] { _ring.released(slot); });
    _ring.allocated(slot, bufferSize);
    ++_buffersMade;
  }
  // A reused buffer can hold an older frame. Copying the listed areas from another buffer leaves
  // only the new damage to paint.
  if (frame->copyFrom) {
    for (const PixelRect& area : frame->copy) buffer->copyFrom(*_buffers[*frame->copyFrom], area);
  }
  if (frame->repaintAll) _tree.addDamage(Rect::fromOriginSize({}, logical(_treeSize)));

  const std::vector<PixelRect>& damage = _tree.drawFrame(buffer->surface());
  // Nothing to show, so no frame callback paces the next one: the loop paces it.
  if (damage.empty()) return NextFrame::afterInterval;
  // A buffer cut to what shared memory carries shows at its own size, not stretched to the window's.
  const double ratio = _treeScale.devicePixelRatio();
  // Cut to 3000 by 1500 pixels at a ratio of 1.5, a buffer shows at 2000 by 1000. Fractions are
  // dropped, so 1000 pixels show as 666.
  const PixelSize shown = bufferSize == _treeScale.bufferSize(_treeSize)
                              ? _treeSize
                              : PixelSize{static_cast<int>(bufferSize.width / ratio),
                                          static_cast<int>(bufferSize.height / ratio)};
  _window.setBrightness(_tree.platformSettings().brightness);
  _window.present(*buffer, damage, _treeScale, shown);
  _presented = true;
  _ring.presented(slot, damage);
  return NextFrame::whenAsked;
}

}  // namespace brisk
