#include <benchmark/benchmark.h>

#include <optional>

#include "paint/canvas.h"
#include "paint/surface.h"
#include "paint/text_layout.h"

namespace brisk {
namespace {

const TextStyle kLabel{.family = "Roboto", .size = 14, .lineHeight = 20, .letterSpacing = 0.1, .weight = 500};

/// An offscreen surface at a device pixel ratio, painted one frame at a time as a window paints.
class Frame {
 public:
  explicit Frame(double ratio)
      : _ratio(ratio), _surface(static_cast<int>(360 * ratio), static_cast<int>(200 * ratio)) {}

  /// Starts a frame's canvas; the previous frame's canvas ends first, which puts its painting in the pixels.
  Canvas& begin() {
    _canvas.reset();
    _canvas.emplace(_surface);
    _canvas->scale(_ratio);
    return *_canvas;
  }

 private:
  double _ratio;
  Surface _surface;
  std::optional<Canvas> _canvas;
};

void layOutOneLine(benchmark::State& state) {
  const double ratio = static_cast<double>(state.range(0));
  for (auto _ : state) {
    TextLayout text("You have pushed the button this many times:", kLabel, kInfinity, ratio);
    benchmark::DoNotOptimize(text.size());
  }
}
BENCHMARK(layOutOneLine)->Arg(1)->Arg(2);

void paintOneLine(benchmark::State& state) {
  const double ratio = static_cast<double>(state.range(0));
  Frame frame(ratio);
  const TextLayout text("You have pushed the button this many times:", kLabel, kInfinity, ratio);
  for (auto _ : state) {
    frame.begin().drawText(text, {16, 80});
  }
}
BENCHMARK(paintOneLine)->Arg(1)->Arg(2);

// A floating action button's shadow, painted every frame: after the first, the blurred mask is cached.
void paintShadow(benchmark::State& state) {
  const double ratio = static_cast<double>(state.range(0));
  Frame frame(ratio);
  const BoxShadow shadow{Color(0x4D000000), {0, 4}, 8, 3};
  for (auto _ : state) {
    frame.begin().drawShadow({280, 120, 56, 56}, 16, shadow);
  }
}
BENCHMARK(paintShadow)->Arg(1)->Arg(2);

// The cost of a mask the cache does not hold: every iteration asks for a new blur.
void paintShadowUncached(benchmark::State& state) {
  const double ratio = static_cast<double>(state.range(0));
  Frame frame(ratio);
  double blur = 8;
  for (auto _ : state) {
    blur += 1e-6;
    frame.begin().drawShadow({280, 120, 56, 56}, 16, {Color(0x4D000000), {0, 4}, blur, 3});
  }
}
BENCHMARK(paintShadowUncached)->Arg(1)->Arg(2);

// A pressed floating action button's ripple (10 % of the state-layer colour), the fill alone, painted
// over and over on one canvas: well inside the button, crossing its rounded edge, and covering it.
constexpr Rect kButton{280, 120, 56, 56};
constexpr Point kPress{300, 140};
constexpr Color kRipple{0x1A1D1B20};

void fillRippleInButton(benchmark::State& state) {
  const double ratio = static_cast<double>(state.range(0));
  const double radius = static_cast<double>(state.range(1));
  Surface surface(static_cast<int>(360 * ratio), static_cast<int>(200 * ratio));
  Canvas canvas(surface);
  canvas.scale(ratio);
  for (auto _ : state) canvas.fillCircleInRoundRect(kPress, radius, kButton, 16, kRipple);
}
BENCHMARK(fillRippleInButton)
    ->ArgNames({"ratio", "radius"})
    ->ArgsProduct({{1, 2}, {10, 30, 60}})
    ->Unit(benchmark::kMicrosecond);

// The floor for the figures above: the same colour over the button's square, which Cairo fills fastest.
void fillButtonSquare(benchmark::State& state) {
  const double ratio = static_cast<double>(state.range(0));
  Surface surface(static_cast<int>(360 * ratio), static_cast<int>(200 * ratio));
  Canvas canvas(surface);
  canvas.scale(ratio);
  for (auto _ : state) canvas.fillRect(kButton, kRipple);
}
BENCHMARK(fillButtonSquare)->ArgName("ratio")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brisk

BENCHMARK_MAIN();
