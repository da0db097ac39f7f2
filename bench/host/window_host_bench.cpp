// The window host's event loop on a private Xvfb: how often an idle window wakes up, and how many frames
// an animation gets each second.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <fstream>
#include <string>

#include "examples/plain_counter.h"
#include "host/sdl/window_host.h"
#include "testing/test_desktop.h"

namespace brisk {
namespace {

using namespace std::chrono_literals;

/// Starts the X server and the session bus the first time a benchmark needs them, for the whole run.
void useOwnDesktop() {
  static testing::XvfbServer server;
  static testing::SessionBus bus;
  setenv("DISPLAY", server.display().c_str(), 1);
  setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
}

// The number of times this thread gave up the processor: each sleep of the event loop counts one.
double voluntaryContextSwitches() {
  std::ifstream status("/proc/thread-self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("voluntary_ctxt_switches:")) return std::stod(line.substr(line.find(':') + 1));
  }
  return 0;
}

/// The example screen in a window, on screen, with the events of its first showing handled.
std::unique_ptr<WindowHost> shownWindow() {
  useOwnDesktop();
  auto host = std::make_unique<WindowHost>();
  runApplication(examples::PlainCounter());
  host->runUntil([&] { return host->frameCount() > 0; }, 30s);
  host->runUntil([] { return false; }, 500ms);
  return host;
}

// One iteration is one second of an idle window; the counter is its wake-ups per second. The floor is 1:
// the wake-up at the end of the second that the benchmark itself asks for.
void idleWindowWakeUps(benchmark::State& state) {
  const auto host = shownWindow();
  double wakeUps = 0;
  for (auto _ : state) {
    const double before = voluntaryContextSwitches();
    host->runUntil([] { return false; }, 1s);
    wakeUps += voluntaryContextSwitches() - before;
  }
  state.counters["wake-ups/s"] = wakeUps / static_cast<double>(state.iterations());
}
BENCHMARK(idleWindowWakeUps)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// One iteration is one frame of an animation that draws nothing new; the rate is its frames per second
// (60 is the goal).
void animationFrames(benchmark::State& state) {
  const auto host = shownWindow();
  const auto ticker = host->scheduler().addTicker([](TimePoint) {});
  for (auto _ : state) {
    const int frames = host->frameCount();
    host->runUntil([&] { return host->frameCount() > frames; }, 1s);
  }
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  host->scheduler().removeTicker(ticker);
}
BENCHMARK(animationFrames)->Iterations(120)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brisk

BENCHMARK_MAIN();
