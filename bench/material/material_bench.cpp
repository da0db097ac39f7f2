#include <benchmark/benchmark.h>

#include "host/app_entry.h"
#include "host/headless/headless_host.h"
#include "tests/support/counter_app.h"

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
  app::main();
  host.pump();
  const Point button = testing::counterButtonCentre(kWindow);
  host.hover(button);
  host.advance(1s);  // the tooltip has shown and settled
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
