#include <benchmark/benchmark.h>

#include "color/color_scheme.h"
#include "color/hct.h"
#include "color/hct_solver.h"

namespace brisk::color {
namespace {

void seedToFullTonalSpotScheme(benchmark::State& state) {
  const bool dark = state.range(0) != 0;
  for (auto _ : state) benchmark::DoNotOptimize(schemeFromSeed(0xff673ab7, {.dark = dark}));
}
BENCHMARK(seedToFullTonalSpotScheme)->ArgName("dark")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void seedToSchemeAtHighestContrast(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(schemeFromSeed(0xff673ab7, {.contrast = 1.0}));
}
BENCHMARK(seedToSchemeAtHighestContrast)->Unit(benchmark::kMicrosecond);

// Fidelity and content rank 361 hues by temperature, so they cost far more than the other variants.
void seedToFidelityScheme(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(schemeFromSeed(0xff673ab7, {.variant = Variant::fidelity}));
}
BENCHMARK(seedToFidelityScheme)->Unit(benchmark::kMicrosecond);

// Chroma 30 is reachable at tone 50 for every hue: Newton's method alone finds the answer.
void hctSolverWithinGamut(benchmark::State& state) {
  double hue = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(solveHct(hue, 30.0, 50.0));
    hue = hue >= 359.0 ? 0.0 : hue + 1.0;
  }
}
BENCHMARK(hctSolverWithinGamut);

// Chroma 150 is out of reach everywhere: every call bisects to the gamut boundary.
void hctSolverBeyondGamut(benchmark::State& state) {
  double hue = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(solveHct(hue, 150.0, 50.0));
    hue = hue >= 359.0 ? 0.0 : hue + 1.0;
  }
}
BENCHMARK(hctSolverBeyondGamut);

void argbToHct(benchmark::State& state) {
  Argb argb = 0xff000000;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Hct::fromArgb(argb));
    argb = 0xff000000 | ((argb + 0x010305) & 0xffffff);
  }
}
BENCHMARK(argbToHct);

}  // namespace
}  // namespace brisk::color

BENCHMARK_MAIN();
