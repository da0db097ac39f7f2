// brisk-process-bench PROGRAM: starts the real window program under a private Xvfb and measures it from
// outside — start-up, memory, CPU per press, idleness and a burst of clicks — against its targets.

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/window/counter_reference.h"
#include "bench/window/fake_input.h"
#include "bench/window/process_usage.h"
#include "paint/surface.h"
#include "tests/support/child_process.h"
#include "tests/support/counter_app.h"
#include "tests/support/demo_window.h"
#include "tests/support/test_desktop.h"
#include "tests/support/x_connection.h"

namespace brisk::bench {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::ChildProcess;
using testing::EnvironmentChange;
using testing::kDemoAppBarColor;
using testing::kDemoPageColor;
using testing::kDemoTitle;
using testing::kDemoWindowSize;
using testing::XConnection;

constexpr int kStartRuns = 5;
constexpr int kPresses = 1000;
constexpr int kBurstPresses = 10000;
constexpr auto kFramePollInterval = 1ms;
constexpr auto kStartTimeout = 30s;
constexpr auto kCountTimeout = 120s;
constexpr auto kIdlePeriod = 5s;

struct StartUp {
  double wallMs = 0;
  double cpuMs = 0;
  double rssMb = 0;
};

/// One running copy of the program with its window on screen.
struct RunningDemo {
  std::unique_ptr<ChildProcess> process;
  unsigned long window = 0;
  StartUp startUp;
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class ProcessBench {
 public:
  explicit ProcessBench(std::string program)
      : _program(std::move(program)), _home(std::filesystem::temp_directory_path() / "brisk-process-bench") {
    std::filesystem::create_directories(_home);
    requireFakeInput(_x.display());
  }

  /// Starts the program and polls its window every kFramePollInterval until the app bar and the page show
  /// their colours: the first frame is on screen.
  RunningDemo start() {
    RunningDemo demo;
    demo.process = std::make_unique<ChildProcess>(
        _program, std::vector<EnvironmentChange>{{"DISPLAY", _server.display()},
                                                 {"DBUS_SESSION_BUS_ADDRESS", _bus.address()},
                                                 {"WAYLAND_DISPLAY", std::nullopt},
                                                 {"SDL_VIDEODRIVER", std::nullopt},
                                                 {"HOME", _home.string()},
                                                 {"XDG_CONFIG_HOME", std::nullopt}});
    const auto deadline = Clock::now() + kStartTimeout;
    while (true) {
      if (!demo.window) demo.window = _x.findWindow(kDemoTitle).value_or(0);
      // One column from the app bar down into the page, left of the centred text.
      const auto column = demo.window ? _x.capture(demo.window, {2, 10, 1, 291}) : std::nullopt;
      if (column && column->at(2, 10) == kDemoAppBarColor && column->at(2, 300) == kDemoPageColor) break;
      // Not readable: not mapped yet, or a window of an earlier run that the server had not yet removed.
      if (!column) demo.window = 0;
      if (!demo.process->isRunning()) {
        throw std::runtime_error("the program exited before its first frame: " +
                                 demo.process->standardError());
      }
      if (Clock::now() > deadline) throw std::runtime_error("no first frame within 30 s");
      std::this_thread::sleep_for(kFramePollInterval);
    }
    const pid_t pid = demo.process->pid();
    demo.startUp = {millisecondsSince(demo.process->startTime()), cpuMilliseconds(pid),
                    static_cast<double>(residentKilobytes(pid)) / 1024.0};
    return demo;
  }

  /// Closes the window and waits (bounded) until the process and its window are gone.
  void close(RunningDemo& demo) {
    testing::requestWindowClose(_server.display(), demo.window);
    demo.process->waitForExit(10s);
    demo.process.reset();
    const auto deadline = Clock::now() + 10s;
    while (_x.findWindow(kDemoTitle) && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
  }

  /// Waits until the window's count area shows what `reference` shows; returns whether it did in time.
  bool waitForCount(const RunningDemo& demo, const CounterReference& reference) {
    const auto area = reference.countArea();
    const auto deadline = Clock::now() + kCountTimeout;
    while (Clock::now() < deadline) {
      const auto shot = _x.capture(demo.window, area);
      if (shot && testing::differingPixels(*shot, reference.surface()) == 0) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }

  /// Waits until the process stops waking up (no context switch for a second), at most ten seconds, so
  /// that the tail of an animation is not counted as idle time.
  static void waitUntilQuiet(pid_t pid) {
    const auto deadline = Clock::now() + 10s;
    long last = contextSwitches(pid);
    auto quietSince = Clock::now();
    while (Clock::now() < deadline && Clock::now() - quietSince < 1s) {
      std::this_thread::sleep_for(50ms);
      const long now = contextSwitches(pid);
      if (now != last) quietSince = Clock::now();
      last = now;
    }
  }

  /// Clicks the button `count` times and waits for the screen to show `reference` (which must already
  /// hold the same total). Returns the CPU milliseconds the process used, or -1 when presses were lost.
  double pressAndWait(RunningDemo& demo, int count, const CounterReference& reference) {
    const pid_t pid = demo.process->pid();
    const double cpuBefore = cpuMilliseconds(pid);
    movePointer(_x.display(), demo.window, testing::counterButtonCentre(kDemoWindowSize));
    clickRepeatedly(_x.display(), count);
    movePointer(_x.display(), demo.window, testing::counterRestingPoint(kDemoWindowSize));
    if (!waitForCount(demo, reference)) return -1;
    waitUntilQuiet(pid);
    return cpuMilliseconds(pid) - cpuBefore;
  }

 private:
  std::string _program;
  testing::XvfbServer _server;
  testing::SessionBus _bus;
  XConnection _x{_server.display()};
  std::filesystem::path _home;
};

struct Row {
  std::string figure;
  std::string measured;
  std::string target;
  bool met;
};

std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

// Pads to `width` characters on screen: printf's widths count bytes, and "µ" takes two.
std::string padded(const std::string& text, std::size_t width) {
  std::size_t characters = 0;
  for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return text + std::string(width > characters ? width - characters : 0, ' ');
}

void printTable(const std::vector<Row>& rows) {
  std::printf("%s %s %s\n", padded("figure", 30).c_str(), padded("measured", 36).c_str(), "target");
  for (const Row& row : rows) {
    std::printf("%s %s %s %s\n", padded(row.figure, 30).c_str(), padded(row.measured, 36).c_str(),
                padded(row.target, 14).c_str(), row.target.empty() ? "" : (row.met ? "met" : "MISSED"));
  }
}

int run(const std::string& program) {
  ProcessBench bench(program);
  std::vector<double> wall;
  std::vector<double> cpu;
  std::vector<double> rss;
  for (int i = 0; i < kStartRuns; ++i) {
    RunningDemo demo = bench.start();
    wall.push_back(demo.startUp.wallMs);
    cpu.push_back(demo.startUp.cpuMs);
    rss.push_back(demo.startUp.rssMb);
    bench.close(demo);
  }

  RunningDemo demo = bench.start();
  ProcessBench::waitUntilQuiet(demo.process->pid());
  CounterReference reference(kDemoWindowSize);
  reference.press(kPresses);
  const double pressCpu = bench.pressAndWait(demo, kPresses, reference);

  const pid_t pid = demo.process->pid();
  const long switchesBefore = contextSwitches(pid);
  const double idleCpuBefore = cpuMilliseconds(pid);
  std::this_thread::sleep_for(kIdlePeriod);
  const double idleCpu = cpuMilliseconds(pid) - idleCpuBefore;
  const long wakeUps = contextSwitches(pid) - switchesBefore;

  reference.press(kBurstPresses);
  const auto burstStart = Clock::now();
  const double burstCpu = bench.pressAndWait(demo, kBurstPresses, reference);
  const double burstSeconds = millisecondsSince(burstStart) / 1000.0;
  bench.close(demo);

  const double cpuTick = cpuTickMilliseconds();
  std::printf(
      "\nbrisk-process-bench: %s in its own Xvfb; start-up figures are the median of %d runs, the\n"
      "window's pixels polled every %lld ms (plus one XGetImage round trip); CPU is utime+stime from\n"
      "/proc/PID/stat, counted in %.0f ms ticks.\n\n",
      program.c_str(), kStartRuns, static_cast<long long>(kFramePollInterval.count()), cpuTick);
  const double pressCpuUs = pressCpu * 1000.0 / kPresses;
  printTable({
      {"wall time to first frame", format("%.1f ms", median(wall)), "", true},
      {"CPU time to first frame", format("%.0f ms", median(cpu)), "< 40 ms", median(cpu) < 40},
      {"RSS after first frame", format("%.1f MB", median(rss)), "< 25 MB", median(rss) < 25},
      {"CPU per press (1,000 presses)", pressCpu < 0 ? "presses lost" : format("%.1f µs", pressCpuUs),
       "< 200 µs", pressCpu >= 0 && pressCpuUs < 200},
      {"CPU while idle for 5 s", format("%.0f ms", idleCpu), "", true},
      {"wake-ups while idle for 5 s", format("%.0f", static_cast<double>(wakeUps)), "0", wakeUps == 0},
      {"10,000-click burst",
       burstCpu < 0 ? "presses lost" : format("none lost, shown after %.1f s", burstSeconds), "no press lost",
       burstCpu >= 0},
      {"CPU per press in the burst", burstCpu < 0 ? "" : format("%.1f µs", burstCpu * 1000.0 / kBurstPresses),
       "", true},
  });
  return 0;
}

}  // namespace
}  // namespace brisk::bench

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: brisk-process-bench PATH-TO-brisk-demo\n");
    return 2;
  }
  try {
    return brisk::bench::run(argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "brisk-process-bench: %s\n", error.what());
    return 1;
  }
}
