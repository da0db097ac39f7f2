#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/color.h"
#include "core/geometry.h"
#include "core/platform_settings.h"
#include "core/scheduler.h"
#include "host/host.h"
#include "paint/surface.h"
#include "render/input.h"
#include "render/semantics.h"
#include "render/view_tree.h"

namespace brisk {

/// A host with no window, for behaviour tests and benchmarks: it paints into an offscreen surface and
/// tells the time by a clock that moves only when advance() is called. Input methods deliver their events
/// and then pump(), so the surface shows what they caused.
///
///   HeadlessHost host({400, 300});
///   runApplication(CounterApp());
///   host.pump();
///   host.tap({200, 150});
///   EXPECT_EQ(host.pixel(10, 10), Color(0xFFFFFFFF));
class HeadlessHost final : public Host {
 public:
  /// The clock reads this until advance() moves it.
  static constexpr TimePoint kStartTime{std::chrono::hours(1)};
  /// How many loop turns pump() takes at most before it decides that work keeps posting work.
  static constexpr int kMaxPumpTurns = 1000;

  /// `logicalSize` in logical pixels; the surface is ceil(size × `devicePixelRatio`) device pixels.
  explicit HeadlessHost(Size logicalSize = {800, 600}, double devicePixelRatio = 1.0,
                        PlatformSettings settings = {});

  ViewTree& viewTree() override { return _tree; }
  Scheduler& scheduler() override { return _scheduler; }
  /// Runs pump() and returns 0.
  int run() override;
  /// Pumps, then moves the clock a frame interval at a time (as advance() does) until `done` returns true or
  /// `timeout` has passed on the host's clock.
  bool runUntil(const std::function<bool()>& done, Duration timeout) override;
  /// A headless host never closes.
  bool isOpen() const override { return true; }

  /// One turn of the loop: runs the posted tasks and the due timers, then draws a frame if one was
  /// requested. Returns whether a frame was drawn.
  bool pumpFrame();
  /// Turns the loop until only future timers are left and no frame is requested. While something
  /// animates, it stops after the first frame that did nothing but animate: use advance() to move on.
  void pump();
  /// Moves the clock by `duration`, stopping at every frame interval (~16 ms) and at every timer deadline
  /// on the way to run what is due and draw frames, as a screen would.
  void advance(Duration duration);
  TimePoint now() const { return _now; }

  // Synthetic input, in logical pixels.
  void pointerDown(Point position);
  /// Moves the pointer; with the button held if pointerDown() came before.
  void pointerMove(Point position);
  void pointerUp(Point position);
  /// Presses and releases at `position` with no time in between.
  void tap(Point position);
  /// Presses, holds for `hold` while the clock advances, and releases.
  void longPress(Point position, Duration hold = std::chrono::milliseconds(600));
  /// Moves the pointer to `position` with no button held.
  void hover(Point position);
  /// The pointer leaves the window.
  void leave();
  /// Presses and releases `key`.
  void key(KeyCode key, bool shift = false);

  /// The colour at (x, y) in device pixels, unpremultiplied.
  Color pixel(int x, int y) const { return _surface->pixel(x, y); }
  const Surface& surface() const { return *_surface; }
  /// For tests that mark pixels to see whether a frame paints over them.
  Surface& surface() { return *_surface; }
  /// Writes the surface as a PNG; throws std::runtime_error when that fails.
  void writePng(const std::string& path) const { _surface->writePng(path); }

  void setPlatformSettings(PlatformSettings settings);
  /// Changes the window's size (logical pixels) and device pixel ratio, then repaints everything.
  void resize(Size logicalSize, double devicePixelRatio);
  /// Frames drawn since the host was created.
  int frameCount() const override { return _frameCount; }

  /// Switches the view tree's semantics on if they are off, pumps, and returns the tree as of the last
  /// frame, as a screen reader would see it.
  const SemanticsSnapshot& semantics();
  /// The semantics events of the frames since semantics() was first called or this was last called.
  std::vector<SemanticsEvent> takeSemanticsEvents() { return std::exchange(_semanticsEvents, {}); }

 private:
  void dispatch(PointerPhase phase, Point position);
  /// Moves the clock to the next frame or timer deadline before `end`, and pumps.
  void step(TimePoint end);

  TimePoint _now = kStartTime;
  Scheduler _scheduler;
  ViewTree _tree;
  std::unique_ptr<Surface> _surface;
  int _frameCount = 0;
  bool _pointerHeld = false;
  bool _semanticsOn = false;
  std::vector<SemanticsEvent> _semanticsEvents;
};

}  // namespace brisk
