#include <benchmark/benchmark.h>

#include "host/app_entry.h"
#include "host/headless/headless_host.h"
#include "testing/counter_app.h"

namespace brisk {
namespace {

using namespace std::chrono_literals;

constexpr Size kWindow{800, 600};

// Building, laying out and painting the whole counter screen into a fresh window.
void firstFrameOfTheCounterScreen(benchmark::State& state) {
  for (auto _ : state) {
    HeadlessHost host(kWindow);
    app::main();
    host.pump();
  }
}
BENCHMARK(firstFrameOfTheCounterScreen)->Unit(benchmark::kMillisecond);

// One press of Enter on the focused button: a rebuild of the screen and a repaint of the count only.
void frameThatChangesTheCount(benchmark::State& state) {
  HeadlessHost host(kWindow);
  app::main();
  host.pump();
  host.key(KeyCode::tab);
  for (auto _ : state) host.key(KeyCode::enter);
}
BENCHMARK(frameThatChangesTheCount)->Unit(benchmark::kMicrosecond);

// Starts the counter screen with the pointer resting on the button until its tooltip has shown and settled;
// returns where the button is.
Point startResting(HeadlessHost& host) {
  app::main();
  host.pump();
  const Point button = testing::counterButtonCentre(kWindow);
  host.hover(button);
  host.advance(1s);
  return button;
}

// The first frame of a click, the pointer resting on the button as between a user's clicks: the press and
// the release come in together, so one frame rebuilds the page and the button, lays out the new count and
// paints it with the button and its first ripple.
void frameOfAClick(benchmark::State& state) {
  HeadlessHost host(kWindow, static_cast<double>(state.range(0)));
  const Point button = startResting(host);
  for (auto _ : state) {
    host.viewTree().dispatchPointer({PointerPhase::down, button, 1});
    host.viewTree().dispatchPointer({PointerPhase::up, button, 0});
    host.pumpFrame();
    state.PauseTiming();
    host.advance(400ms);
    state.ResumeTiming();
  }
}
BENCHMARK(frameOfAClick)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A click with its ripple played to the end: the frames of a press animation.
void rippleOfOneClick(benchmark::State& state) {
  HeadlessHost host(kWindow);
  app::main();
  host.pump();
  for (auto _ : state) {
    host.tap(testing::counterButtonCentre(kWindow));
    host.advance(400ms);
  }
}
BENCHMARK(rippleOfOneClick)->Unit(benchmark::kMillisecond);

// One frame of a spreading ripple, the pointer resting on the button: painting alone, without a window.
// A frame is one kFrameInterval of the clock; a new press starts when the last ripple has spread.
void frameOfASpreadingRipple(benchmark::State& state) {
  HeadlessHost host(kWindow, static_cast<double>(state.range(0)));
  const Point button = startResting(host);
  double pixels = 0;
  for (auto _ : state) {
    if (!host.scheduler().animating()) {
      state.PauseTiming();
      host.pointerUp(button);
      host.advance(400ms);
      host.pointerDown(button);
      host.pumpFrame();  // the press's own frame, which also rebuilds the button
      state.ResumeTiming();
    }
    host.advance(kFrameInterval);
    pixels += host.viewTree().lastDamage().devicePixels(static_cast<double>(state.range(0)));
  }
  state.counters["px/frame"] = pixels / static_cast<double>(state.iterations());
}
BENCHMARK(frameOfASpreadingRipple)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brisk

BENCHMARK_MAIN();
