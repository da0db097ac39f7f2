/*
 * Drives a view tree without a window, against a clock that moves only on request. Input is handed
 * to the tree and followed by pump(), which turns the loop through pumpFrame() until nothing is
 * due at the current time. advance() and runUntil() move time through step(), which sets _now and
 * pumps again, so the scheduler's timers and the frames see the same time.
 */
#include "host/headless/headless_host.h"

#include <algorithm>
#include <cmath>

#include "core/assert.h"

namespace brisk {
namespace {

std::unique_ptr<Surface> makeSurface(Size logicalSize, double devicePixelRatio) {
  // Rounds up so that a fractional edge is still covered: 101 logical pixels at a ratio of 1.5
  // make 151.5, so 152 device pixels.
  return std::make_unique<Surface>(static_cast<int>(std::ceil(logicalSize.width * devicePixelRatio)),
                                   static_cast<int>(std::ceil(logicalSize.height * devicePixelRatio)));
}

}  // namespace

// The scheduler reads _now through this object, so it follows each change; _now is declared first
// and therefore set before the scheduler or the tree can ask for it.
HeadlessHost::HeadlessHost(Size logicalSize, double devicePixelRatio, PlatformSettings settings)
    : _scheduler([this] { return _now; }),
      _tree(_scheduler, logicalSize, devicePixelRatio, std::move(settings)),
      _surface(makeSurface(logicalSize, devicePixelRatio)) {
  ViewTree::setCurrent(&_tree);
}

int HeadlessHost::run() {
  pump();
  return 0;
}

bool HeadlessHost::pumpFrame() {
  // Tasks and timers come first, so that a frame they request is drawn in this same turn.
  _scheduler.runPostedTasks();
  _scheduler.runDueTimers();
  if (!_scheduler.frameRequested()) return false;
  _tree.drawFrame(*_surface);
  ++_frameCount;
  return true;
}

void HeadlessHost::pump() {
  // Having no timer counts as a deadline at the far end of time, which is not due.
  const auto timerDue = [this] { return _scheduler.nextTimerDeadline().value_or(TimePoint::max()) <= _now; };
  for (int turns = 0; turns < kMaxPumpTurns; ++turns) {
    if (!_scheduler.hasPostedTasks() && !timerDue() && !_scheduler.frameRequested()) return;
    const bool drewFrame = pumpFrame();
    // The clock stands still, so another animation frame would paint the same picture.
    if (drewFrame && _scheduler.animating() && !_scheduler.hasPostedTasks() && !timerDue()) return;
  }
  BRISK_ASSERT(false,
               "pump() found work after every turn: a task or zero-delay timer keeps scheduling itself. "
               "Did you mean to use advance() with a timer delay?");
}

bool HeadlessHost::runUntil(const std::function<bool()>& done, Duration timeout) {
  const TimePoint end = _now + timeout;
  pump();
  while (!done()) {
    // Checked after `done`, so a condition that turns true exactly at the end still counts, and a
    // zero timeout still pumps and asks once.
    if (_now >= end) return false;
    step(end);
  }
  return true;
}

void HeadlessHost::advance(Duration duration) {
  const TimePoint end = _now + duration;
  pump();
  while (_now < end) step(end);
}

void HeadlessHost::step(TimePoint end) {
  TimePoint next = std::min(end, _now + kFrameInterval);
  // The nearest stop wins: with a frame interval of 16.667 ms and a timer 5 ms away, the clock
  // moves 5 ms. A deadline that is not ahead is ignored, since it would hold the clock still.
  if (const auto deadline = _scheduler.nextTimerDeadline(); deadline && *deadline > _now) {
    next = std::min(next, *deadline);
  }
  _now = next;
  pump();
}

void HeadlessHost::dispatch(PointerPhase phase, Point position) {
  _tree.dispatchPointer({phase, position, _pointerHeld ? 1 : 0});
  pump();
}

void HeadlessHost::pointerDown(Point position) {
  _pointerHeld = true;
  dispatch(PointerPhase::down, position);
}

void HeadlessHost::pointerMove(Point position) {
  dispatch(PointerPhase::move, position);
}

void HeadlessHost::pointerUp(Point position) {
  // Cleared before dispatching, so the up event carries 0 where the down event carried 1.
  _pointerHeld = false;
  dispatch(PointerPhase::up, position);
}

void HeadlessHost::tap(Point position) {
  pointerDown(position);
  pointerUp(position);
}

void HeadlessHost::longPress(Point position, Duration hold) {
  pointerDown(position);
  advance(hold);
  pointerUp(position);
}

void HeadlessHost::hover(Point position) {
  _pointerHeld = false;
  dispatch(PointerPhase::move, position);
}

void HeadlessHost::leave() {
  _pointerHeld = false;
  dispatch(PointerPhase::leave, {});
}

void HeadlessHost::key(KeyCode key, bool shift) {
  // Press and release both arrive before the loop turns, unlike tap(), which pumps after each.
  _tree.dispatchKey({key, true, shift});
  _tree.dispatchKey({key, false, shift});
  pump();
}

void HeadlessHost::setPlatformSettings(PlatformSettings settings) {
  _tree.setPlatformSettings(std::move(settings));
  pump();
}

const SemanticsSnapshot& HeadlessHost::semantics() {
  if (!_semanticsOn) {
    // Switched on before pump(), so that the frame drawn there can build the tree returned below.
    // Later calls only pump.
    _semanticsOn = true;
    _tree.enableSemantics([this](const SemanticsUpdate& update) {
      _semanticsEvents.insert(_semanticsEvents.end(), update.events.begin(), update.events.end());
    });
  }
  pump();
  BRISK_ASSERT(_tree.semantics() != nullptr, "The frame after enableSemantics() made no semantics tree.");
  return *_tree.semantics();
}

void HeadlessHost::resize(Size logicalSize, double devicePixelRatio) {
  // Surface and tree both change before pump(), so the next frame finds them at the same size. The
  // old surface is destroyed here, which ends any reference taken from surface().
  _surface = makeSurface(logicalSize, devicePixelRatio);
  _tree.resize(logicalSize, devicePixelRatio);
  pump();
}

}  // namespace brisk
