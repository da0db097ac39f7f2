#include <benchmark/benchmark.h>
#include <cairo.h>

#include "render/canvas.h"
#include "render/surface.h"
#include "render/text.h"

namespace brisk {
namespace {

const TextStyle kLabel{.family = "Roboto", .size = 14, .lineHeight = 20, .letterSpacing = 0.1, .weight = 500};

/// A canvas on an offscreen surface at a device pixel ratio, as a window frame sets one up.
struct Frame {
  explicit Frame(double ratio)
      : surface(static_cast<int>(360 * ratio), static_cast<int>(200 * ratio)),
        cairo(cairo_create(surface.cairoSurface())),
        canvas(cairo) {
    canvas.scale(ratio);
  }
  ~Frame() { cairo_destroy(cairo); }

  Surface surface;
  cairo_t* cairo;
  Canvas canvas;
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
    frame.canvas.drawText(text, {16, 80});
    cairo_surface_flush(frame.surface.cairoSurface());
  }
}
BENCHMARK(paintOneLine)->Arg(1)->Arg(2);

// A floating action button's shadow, painted every frame: after the first, the blurred mask is cached.
void paintShadow(benchmark::State& state) {
  const double ratio = static_cast<double>(state.range(0));
  Frame frame(ratio);
  const BoxShadow shadow{Color(0x4D000000), {0, 4}, 8, 3};
  for (auto _ : state) {
    frame.canvas.drawShadow({280, 120, 56, 56}, 16, shadow);
    cairo_surface_flush(frame.surface.cairoSurface());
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
    frame.canvas.drawShadow({280, 120, 56, 56}, 16, {Color(0x4D000000), {0, 4}, blur, 3});
    cairo_surface_flush(frame.surface.cairoSurface());
  }
}
BENCHMARK(paintShadowUncached)->Arg(1)->Arg(2);

}  // namespace
}  // namespace brisk

BENCHMARK_MAIN();
