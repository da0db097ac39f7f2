// What one press costs inside the toolkit: state change, rebuild, layout and paint of a small screen.

#include <benchmark/benchmark.h>

#include "core/find_state.h"
#include "core/scheduler.h"
#include "examples/plain_counter.h"
#include "paint/surface.h"
#include "render/view_tree.h"

namespace brisk {
namespace {

// The tree is attached and its first frame painted before timing starts, so the loop measures only
// updates to a screen that already exists. At ratio 2 the same 800 × 600 logical screen is painted
// into 1600 × 1200 pixels.
void BM_StateChangeToPaintedFrame(benchmark::State& state) {
  const double ratio = static_cast<double>(state.range(0));
  Scheduler scheduler;
  ViewTree tree(scheduler, {800, 600}, ratio);
  Surface surface(static_cast<int>(800 * ratio), static_cast<int>(600 * ratio));
  tree.attach(examples::PlainCounter());
  tree.drawFrame(surface);
  examples::PlainCounterState& counter = *findState<examples::PlainCounterState>(*tree.rootElement());

  for (auto _ : state) {
    counter.increment();
    benchmark::DoNotOptimize(tree.drawFrame(surface).data());
  }
  // Read after the loop, so this is the damage of the last frame alone, not a sum over iterations.
  state.counters["damage_px"] = tree.lastDamage().devicePixels(ratio);
}
BENCHMARK(BM_StateChangeToPaintedFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The tree is built and destroyed inside the loop, so both count; the scheduler and surface are
// reused.
void BM_FullFirstFrame(benchmark::State& state) {
  Scheduler scheduler;
  Surface surface(800, 600);
  for (auto _ : state) {
    ViewTree tree(scheduler, {800, 600}, 1.0);
    tree.attach(examples::PlainCounter());
    benchmark::DoNotOptimize(tree.drawFrame(surface).data());
  }
}
BENCHMARK(BM_FullFirstFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brisk

BENCHMARK_MAIN();
