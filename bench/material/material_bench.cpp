#include <benchmark/benchmark.h>

#include "host/headless/headless_host.h"
#include "tests/material/sample_page.h"

namespace brisk {
namespace {

using namespace std::chrono_literals;

// Building, laying out and painting the whole sample page into a fresh window.
void firstFrameOfTheSamplePage(benchmark::State& state) {
  for (auto _ : state) {
    HeadlessHost host({800, 600});
    runApplication(testing::sampleApp());
    host.pump();
  }
}
BENCHMARK(firstFrameOfTheSamplePage)->Unit(benchmark::kMillisecond);

// One press of Enter on the focused button: a rebuild of the page and a repaint of the count only.
void frameThatChangesTheCount(benchmark::State& state) {
  HeadlessHost host({800, 600});
  runApplication(testing::sampleApp());
  host.pump();
  host.key(KeyCode::tab);
  for (auto _ : state) host.key(KeyCode::enter);
}
BENCHMARK(frameThatChangesTheCount)->Unit(benchmark::kMicrosecond);

// A click with its ripple played to the end: the frames of a press animation.
void rippleOfOneClick(benchmark::State& state) {
  HeadlessHost host({800, 600});
  runApplication(testing::sampleApp());
  host.pump();
  for (auto _ : state) {
    host.tap({756, 556});
    host.advance(400ms);
  }
}
BENCHMARK(rippleOfOneClick)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brisk

BENCHMARK_MAIN();
