/*
 * Runs one window's event loop: each turn of loop() handles Wayland events, posted tasks, timers
 * and painting, then sleeps in poll(). The window's callbacks only set flags that the turn acts on
 * later, so several resizes handled in one dispatch cost one layout. A frame goes from the tree
 * into a buffer chosen by the ring, then through present() to the compositor, whose frame callback
 * and buffer releases decide when the next may start. Other threads reach the tree through a queue
 * whose descriptor is polled beside the display's.
 */
#include "host/wayland/wayland_host.h"

#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "core/assert.h"

namespace brisk {
namespace {

bool gWaylandHostExists = false;

int millisecondsUntil(TimePoint deadline, TimePoint now) {
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
  return static_cast<int>(std::clamp<long long>(wait, 0, std::numeric_limits<int>::max()));
}

Size logical(PixelSize size) {
  return {static_cast<double>(size.width), static_cast<double>(size.height)};
}

// The check sits here because this runs just before _window is constructed; in the constructor's
// body it would come after a second window had opened.
WaylandWindow::Options windowOptions(const WaylandHostOptions& options) {
  BRISK_ASSERT(!gWaylandHostExists, "Only one WaylandHost may exist at a time. Destroy the first one.");
  return {.size = options.size, .applicationId = options.applicationId};
}

}  // namespace

// The window dispatches events inside its own constructor, when _tree and _seat do not exist yet,
// so its handlers may touch only the flags declared before it.
WaylandHost::WaylandHost(std::unique_ptr<WaylandConnection> connection, WaylandHostOptions options)
    : _connection(std::move(connection)),
      _window(*_connection, windowOptions(options),
              {.configured = [this] { _geometryChanged = true; },
               .scaleChanged = [this] { _geometryChanged = true; },
               .closeRequested = [this] { _open = false; }}),
      _tree(_scheduler, logical(_window.size()), _window.scale().devicePixelRatio()),
      _seat(*_connection, _window.surface(), _scheduler,
            {.pointer = [this](const PointerEvent& event) { _tree.dispatchPointer(event); },
             .key = [this](const KeyEvent& event) { _tree.dispatchKey(event); },
             .keyboardFocus = [this](bool focused) { _tree.setWindowActive(focused); },
             .cursorScale = [this] { return static_cast<int>(std::ceil(devicePixelRatio())); }}),
      _appearance([this](Brightness brightness) {
        // Posted so that the tree changes on the loop's thread. The settings are read when the
        // task runs, which keeps changes made to other fields in the meantime.
        _fromOtherThreads.post([this, brightness] {
          PlatformSettings settings = _tree.platformSettings();
          settings.brightness = brightness;
          _tree.setPlatformSettings(std::move(settings));
        });
      }) {
  gWaylandHostExists = true;
  // Also fills _treeSize and _treeScale, which drawFrame() relies on.
  resizeTree();
  _tree.onTitleChanged = [this](const std::string& title) { _window.setTitle(title); };
  _window.setTitle(_tree.title());
  ViewTree::setCurrent(&_tree);
  // Work the scheduler receives from other threads wakes the loop like the queue's own.
  _scheduler.setWakeUp([this] { _fromOtherThreads.post([] {}); });
  _accessibility.emplace(_tree, _busThread);
}

WaylandHost::~WaylandHost() {
  _tree.onTitleChanged = nullptr;
  gWaylandHostExists = false;
}

int WaylandHost::run() {
  loop(nullptr, std::nullopt);
  return 0;
}

bool WaylandHost::runUntil(const std::function<bool()>& done, Duration timeout) {
  return loop(done, _scheduler.now() + timeout);
}

// Tasks, timers and resizing come before painting, so that the frame shows their effects. `done`
// is asked before the close and timeout checks: if it turns true in the turn that closes the
// window, the result is still true. The window's failure is thrown here because libdecor's
// callback only records it.
bool WaylandHost::loop(const std::function<bool()>& done, std::optional<TimePoint> until) {
  while (_open) {
    _connection->dispatchPending();
    if (_window.failure()) throw WaylandError(*_window.failure());
    _scheduler.runPostedTasks();
    _scheduler.runDueTimers();
    if (_geometryChanged) resizeTree();
    if (frameDue()) drawFrame();
    if (done && done()) return true;
    if (!_open || (until && _scheduler.now() >= *until)) return false;
    waitForEvents(nextWakeUp(until));
  }
  return false;
}

// The first three conditions must match those in nextWakeUp(): asking for a wake-up while the
// frame cannot be drawn would make the loop spin.
bool WaylandHost::frameDue() const {
  return _scheduler.frameRequested() && !_window.waitingForFrame() && _ring.anyFree() &&
         (!_notBefore || _scheduler.now() >= *_notBefore);
}

// No value means sleeping until a descriptor wakes the loop. Otherwise the earliest moment wins: a
// limit 50 ms away and a timer 20 ms away give the timer.
std::optional<TimePoint> WaylandHost::nextWakeUp(std::optional<TimePoint> until) const {
  if (_scheduler.hasPostedTasks() || _geometryChanged) return _scheduler.now();
  std::optional<TimePoint> wakeUp = until;
  const auto consider = [&wakeUp](TimePoint deadline) {
    wakeUp = wakeUp ? std::min(*wakeUp, deadline) : deadline;
  };
  if (const auto timer = _scheduler.nextTimerDeadline()) consider(*timer);
  // While the compositor holds the frame back or keeps every buffer, its event is what wakes the loop.
  if (_scheduler.frameRequested() && !_window.waitingForFrame() && _ring.anyFree())
    consider(_notBefore.value_or(_scheduler.now()));
  return wakeUp;
}

// Once wl_display_prepare_read() succeeds, every way out must either read or cancel, hence the
// cancel before rethrowing.
void WaylandHost::waitForEvents(std::optional<TimePoint> wakeUp) {
  wl_display* display = _connection->display();
  while (wl_display_prepare_read(display) != 0) _connection->dispatchPending();
  bool flushed = false;
  try {
    flushed = _connection->flush();
  } catch (...) {
    wl_display_cancel_read(display);
    throw;
  }
  std::array<pollfd, 2> watched{{
      {wl_display_get_fd(display), static_cast<short>(POLLIN | (flushed ? 0 : POLLOUT)), 0},
      {_fromOtherThreads.fd(), POLLIN, 0},
  }};
  const int timeout = wakeUp ? millisecondsUntil(*wakeUp, _scheduler.now()) : -1;
  const int ready = poll(watched.data(), watched.size(), timeout);
  // Errors and hang-ups also go to the read, which then fails and reports the lost connection. If
  // only POLLOUT woke the loop, the read is cancelled and the next turn flushes again.
  if (ready > 0 && (watched[0].revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
    if (wl_display_read_events(display) < 0) _connection->throwConnectionError();
  } else {
    wl_display_cancel_read(display);
  }
  if (ready > 0 && (watched[1].revents & POLLIN) != 0) _fromOtherThreads.runPosted();
}

void WaylandHost::resizeTree() {
  _geometryChanged = false;
  const PixelSize size = _window.size();
  const SurfaceScale scale = _window.scale();
  if (size == _treeSize && scale == _treeScale) return;
  _treeSize = size;
  _treeScale = scale;
  _tree.resize(logical(size), scale.devicePixelRatio());
}

void WaylandHost::drawFrame() {
  const PixelSize bufferSize = _treeScale.bufferSize(_treeSize);
  const auto frame = _ring.beginFrame(bufferSize);
  if (!frame) return;
  const int slot = frame->slot;
  std::unique_ptr<ShmBuffer>& buffer = _buffers[slot];
  if (frame->allocate) {
    buffer.reset();
    buffer =
        std::make_unique<ShmBuffer>(_connection->shm(), bufferSize, [this, slot] { _ring.released(slot); });
  }
  // The slot may hold an older frame. Copying the areas the ring lists from another slot brings it
  // up to date, so that the tree need paint only its new damage.
  if (frame->copyFrom) {
    for (const PixelRect& area : frame->copy) buffer->copyFrom(*_buffers[*frame->copyFrom], area);
  }
  if (frame->repaintAll) _tree.addDamage(Rect::fromOriginSize({}, logical(_treeSize)));

  const DamageRegion& damage = _tree.drawFrame(buffer->surface());
  if (damage.isEmpty()) {
    // Nothing to show, so no frame callback paces the next one; pace it as the X11 host does.
    _notBefore = _scheduler.now() + kFrameInterval;
    return;
  }
  _notBefore.reset();
  present(slot, damage.rects());
}

// The compositor and the ring get the same rectangles, in buffer pixels. The tree's damage is
// logical: at a ratio of 1.5, an area 10 wide covers about 15 pixels.
void WaylandHost::present(int slot, std::span<const Rect> damage) {
  std::vector<PixelRect> pixels;
  pixels.reserve(damage.size());
  const PixelSize bounds = _buffers[slot]->size();
  for (const Rect& area : damage) {
    if (const auto rect = bufferRect(area, _treeScale.devicePixelRatio(), bounds)) pixels.push_back(*rect);
  }
  _window.present(*_buffers[slot], pixels, _treeScale, _treeSize);
  _ring.presented(slot, pixels);
  ++_frameCount;
}

}  // namespace brisk
