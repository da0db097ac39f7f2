// brisk-process-bench PROGRAM [--accessibility | --presses | --wayland]: starts the real window program
// under a private Xvfb and measures it from outside — start-up, memory, CPU per press, idleness and a burst
// of clicks — against its targets. With --accessibility it compares the program without its screen-reader
// bridge, with the bridge while accessibility is off, and with accessibility on. With --presses it times
// single presses and their ripple frames at two window sizes and two pixel ratios, with the pixels they put
// on screen. With --wayland it measures the program on X11 and on a Wayland compositor (weston nested in
// the same Xvfb) and compares the two.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/window/counter_reference.h"
#include "bench/window/fake_input.h"
#include "bench/window/process_usage.h"
#include "paint/surface.h"
#include "testing/child_process.h"
#include "testing/counter_app.h"
#include "testing/demo_window.h"
#include "testing/nested_weston.h"
#include "testing/presented_frames.h"
#include "testing/process_maps.h"
#include "testing/temporary_directory.h"
#include "testing/test_desktop.h"
#include "testing/x_connection.h"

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

/// The bare XCB window that paints one line of text through Cairo and Pango: the yardstick for start-up.
constexpr char kBareTitle[] = "Brisk bare XCB text";

/// What runs: the program, or the yardstick (always on X11).
enum class Subject { demo, bare };

/// One running copy of the program with its window on screen.
struct RunningDemo {
  Subject subject = Subject::demo;
  std::unique_ptr<ChildProcess> process;
  unsigned long window = 0;
  StartUp startUp;
};

/// A private X server whose screen holds a 4K window.
class XServer {
 public:
  XServer() : _server("3840x2160x24") {}

  const std::string& display() const { return _server.display(); }

 private:
  testing::XvfbServer _server;
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// Where the program shows its window.
enum class Desktop { x11, wayland };

/// Whether process `pid` has loaded a GL or EGL library.
bool loadsGl(pid_t pid) {
  return testing::mapsFile(pid, "/libEGL") || testing::mapsFile(pid, "/libGL");
}

class ProcessBench {
 public:
  explicit ProcessBench(std::string program, Desktop desktop = Desktop::x11) : _program(std::move(program)) {
    requireFakeInput(_x.display());
    // The kiosk shell shows the window fullscreen at the output's origin, so the output's pixels and
    // pointer positions are the window's.
    if (desktop == Desktop::wayland) {
      _weston = std::make_unique<testing::NestedWeston>(
          _server.display(),
          testing::NestedWeston::Options{.width = static_cast<int>(kDemoWindowSize.width),
                                         .height = static_cast<int>(kDemoWindowSize.height)});
    }
  }

  /// Starts the program and polls its window every kFramePollInterval until the app bar and the page show
  /// their colours: the first frame is on screen.
  RunningDemo start(Subject subject = Subject::demo) {
    RunningDemo demo{.subject = subject};
    std::vector<EnvironmentChange> environment = this->environment();
    environment.insert(environment.end(), _extraEnvironment.begin(), _extraEnvironment.end());
    const bool onCompositor = _weston && subject == Subject::demo;
    if (_weston) waitUntilTheOutputShowsNoWindow();
    demo.process = std::make_unique<ChildProcess>(subject == Subject::demo ? _program : BRISK_BARE_XCB_TEXT,
                                                  environment);
    const char* title = subject == Subject::demo ? kDemoTitle : kBareTitle;
    const auto deadline = Clock::now() + kStartTimeout;
    while (true) {
      if (!demo.window) demo.window = onCompositor ? _weston->window() : _x.findWindow(title).value_or(0);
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
    demo.startUp = {millisecondsSince(demo.process->startTime()), cpuMicroseconds(pid) / 1000.0,
                    static_cast<double>(residentKilobytes(pid)) / 1024.0};
    return demo;
  }

  /// The private desktop the program runs on.
  std::vector<EnvironmentChange> environment() const {
    std::vector<EnvironmentChange> environment{
        {"DISPLAY", _server.display()},      {"DBUS_SESSION_BUS_ADDRESS", _bus.address()},
        {"WAYLAND_DISPLAY", std::nullopt},   {"SDL_VIDEODRIVER", std::nullopt},
        {"HOME", _home.path().string()},     {"XDG_CONFIG_HOME", std::nullopt},
        {"AT_SPI_BUS_ADDRESS", std::nullopt}};
    if (_weston) {
      const auto client = _weston->clientEnvironment();
      environment.insert(environment.end(), client.begin(), client.end());
    }
    return environment;
  }
  /// Set on top of environment() for the next start().
  void setExtraEnvironment(std::vector<EnvironmentChange> extra) { _extraEnvironment = std::move(extra); }
  const std::string& busAddress() const { return _bus.address(); }

  /// Closes the window and waits (bounded) until the process and its window are gone.
  void close(RunningDemo& demo) {
    const auto deadline = Clock::now() + 10s;
    if (_weston && demo.subject == Subject::demo) {
      // The kiosk window has no close button; a session's end asks the same way.
      kill(demo.process->pid(), SIGTERM);
      demo.process->waitForExit(10s);
      demo.process.reset();
      return;
    }
    testing::requestWindowClose(_server.display(), demo.window);
    demo.process->waitForExit(10s);
    demo.process.reset();
    const char* title = demo.subject == Subject::demo ? kDemoTitle : kBareTitle;
    while (_x.findWindow(title) && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
  }

  /// Waits (bounded) until the compositor's output shows no app bar: until it repaints, it still shows the
  /// window of the last run, and where the bare window lay over it, the bare window's pixels, either of
  /// which a start would take for its first frame. The bare window, too, shows what lay under it until it
  /// paints (it has no background of its own), and it opens over the output.
  void waitUntilTheOutputShowsNoWindow() {
    const auto deadline = Clock::now() + 10s;
    while (true) {
      const auto pixel = _x.capture(_weston->window(), {2, 10, 1, 1});
      if (pixel && pixel->at(2, 10) != kDemoAppBarColor) return;
      if (Clock::now() > deadline) throw std::runtime_error("the compositor still shows the last window");
      std::this_thread::sleep_for(5ms);
    }
  }

  /// Sets the screen's Xft.dpi, which programs started afterwards take their pixel ratio from (96 per 1).
  void setPixelRatio(double ratio) {
    Display* display = _x.display();
    const Window root = DefaultRootWindow(display);
    if (ratio == 1) {
      XDeleteProperty(display, root, XA_RESOURCE_MANAGER);
    } else {
      const std::string resources = "Xft.dpi:\t" + std::to_string(static_cast<int>(96 * ratio)) + "\n";
      XChangeProperty(display, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(resources.data()),
                      static_cast<int>(resources.size()));
    }
    XSync(display, False);
  }

  /// Makes the window `width` × `height` device pixels, as a user dragging its corner would, and waits
  /// until the program has repainted it and gone quiet.
  void resize(const RunningDemo& demo, int width, int height) {
    // At the screen's corner, so that the pointer reaches every part of a window as large as the screen.
    XMoveResizeWindow(_x.display(), demo.window, 0, 0, static_cast<unsigned int>(width),
                      static_cast<unsigned int>(height));
    XSync(_x.display(), False);
    const auto deadline = Clock::now() + kStartTimeout;
    while (true) {
      const auto area = _x.windowArea(demo.window);
      if (area && area->width == width && area->height == height) break;
      if (Clock::now() > deadline) throw std::runtime_error("the window did not take its new size");
      std::this_thread::sleep_for(5ms);
    }
    waitUntilQuiet(demo.process->pid());
  }

  Display* display() const { return _x.display(); }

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
  XServer _server;
  testing::SessionBus _bus;
  XConnection _x{_server.display()};
  std::unique_ptr<testing::NestedWeston> _weston;
  testing::TemporaryDirectory _home;  // the program's own, so that it reads no settings of the user's
  std::vector<EnvironmentChange> _extraEnvironment;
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

struct WindowFigures {
  double startWallMs = 0;
  double startCpuMs = 0;
  double rssMb = 0;
  /// The bare XCB window's, measured in turn with the program's.
  double bareStartCpuMs = 0;
  double bareRssMb = 0;
  bool loadsGl = false;
  /// Negative when presses were lost.
  double pressCpuUs = -1;
  double idleCpuMs = 0;
  long idleWakeUps = 0;
  double burstSeconds = -1;
  double burstPressCpuUs = -1;
};

WindowFigures measure(ProcessBench& bench) {
  WindowFigures figures;
  std::vector<double> wall;
  std::vector<double> cpu;
  std::vector<double> rss;
  std::vector<double> bareCpu;
  std::vector<double> bareRss;
  // In turn with the yardstick, so that both meet the machine in the same state.
  for (int i = 0; i < kStartRuns; ++i) {
    RunningDemo demo = bench.start();
    wall.push_back(demo.startUp.wallMs);
    cpu.push_back(demo.startUp.cpuMs);
    rss.push_back(demo.startUp.rssMb);
    figures.loadsGl = figures.loadsGl || loadsGl(demo.process->pid());
    bench.close(demo);
    RunningDemo bare = bench.start(Subject::bare);
    bareCpu.push_back(bare.startUp.cpuMs);
    bareRss.push_back(bare.startUp.rssMb);
    bench.close(bare);
  }
  figures.startWallMs = median(wall);
  figures.startCpuMs = median(cpu);
  figures.rssMb = median(rss);
  figures.bareStartCpuMs = median(bareCpu);
  figures.bareRssMb = median(bareRss);

  RunningDemo demo = bench.start();
  ProcessBench::waitUntilQuiet(demo.process->pid());
  CounterReference reference(kDemoWindowSize);
  reference.press(kPresses);
  const double pressCpu = bench.pressAndWait(demo, kPresses, reference);
  if (pressCpu >= 0) figures.pressCpuUs = pressCpu * 1000.0 / kPresses;

  const pid_t pid = demo.process->pid();
  const long switchesBefore = contextSwitches(pid);
  const double idleCpuBefore = cpuMilliseconds(pid);
  std::this_thread::sleep_for(kIdlePeriod);
  figures.idleCpuMs = cpuMilliseconds(pid) - idleCpuBefore;
  figures.idleWakeUps = contextSwitches(pid) - switchesBefore;

  reference.press(kBurstPresses);
  const auto burstStart = Clock::now();
  const double burstCpu = bench.pressAndWait(demo, kBurstPresses, reference);
  if (burstCpu >= 0) {
    figures.burstSeconds = millisecondsSince(burstStart) / 1000.0;
    figures.burstPressCpuUs = burstCpu * 1000.0 / kBurstPresses;
  }
  bench.close(demo);
  return figures;
}

/// " (x1.12 of bare)": how `value` compares with the bare XCB window's.
std::string ofBare(double value, double bare) {
  return bare > 0 ? format(" (x%.2f of bare)", value / bare) : std::string();
}

void printMethod(const std::string& title, const std::string& program) {
  std::printf(
      "\n%s: %s in its own Xvfb; start-up figures are the median of %d runs, each in turn\n"
      "with the bare XCB window that paints one line of text through Cairo and Pango (bench/window/\n"
      "bare_xcb_text.cpp), the window's pixels polled every %lld ms (plus one XGetImage round trip); CPU to\n"
      "the first frame is from /proc/PID/task/*/schedstat, later CPU utime+stime from /proc/PID/stat,\n"
      "counted in %.0f ms ticks.\n\n",
      title.c_str(), program.c_str(), kStartRuns, static_cast<long long>(kFramePollInterval.count()),
      cpuTickMilliseconds());
}

int run(const std::string& program) {
  ProcessBench bench(program);
  const WindowFigures x11 = measure(bench);
  printMethod("brisk-process-bench", program);
  printTable({
      {"wall time to first frame", format("%.1f ms", x11.startWallMs), "", true},
      {"CPU time to first frame",
       format("%.1f ms", x11.startCpuMs) + ofBare(x11.startCpuMs, x11.bareStartCpuMs), "<= 1.2x bare",
       x11.startCpuMs <= 1.2 * x11.bareStartCpuMs},
      {"RSS after first frame", format("%.1f MB", x11.rssMb) + ofBare(x11.rssMb, x11.bareRssMb),
       "<= 1.2x bare", x11.rssMb <= 1.2 * x11.bareRssMb},
      {"bare XCB: CPU, RSS", format("%.1f ms", x11.bareStartCpuMs) + format(", %.1f MB", x11.bareRssMb), "",
       true},
      {"CPU per press (1,000 presses)",
       x11.pressCpuUs < 0 ? "presses lost" : format("%.1f µs", x11.pressCpuUs), "< 200 µs",
       x11.pressCpuUs >= 0 && x11.pressCpuUs < 200},
      {"CPU while idle for 5 s", format("%.0f ms", x11.idleCpuMs), "", true},
      {"wake-ups while idle for 5 s", format("%.0f", static_cast<double>(x11.idleWakeUps)), "0",
       x11.idleWakeUps == 0},
      {"10,000-click burst",
       x11.burstSeconds < 0 ? "presses lost" : format("none lost, shown after %.1f s", x11.burstSeconds),
       "no press lost", x11.burstSeconds >= 0},
      {"CPU per press in the burst", x11.burstSeconds < 0 ? "" : format("%.1f µs", x11.burstPressCpuUs), "",
       true},
  });
  return 0;
}

int runWayland(const std::string& program) {
  WindowFigures x11;
  WindowFigures wayland;
  {
    ProcessBench bench(program);
    x11 = measure(bench);
  }
  {
    ProcessBench bench(program, Desktop::wayland);
    wayland = measure(bench);
  }
  printMethod("brisk-process-bench --wayland", program);
  std::printf(
      "Wayland is weston's X11 backend with the pixman renderer, nested in the same kind of Xvfb; its\n"
      "output is read as that window's pixels. X11 figures come from the same run.\n\n");
  // CPU after start-up is counted in whole ticks: within one tick of each other, two figures are the same.
  const auto tick = [](int presses) { return cpuTickMilliseconds() * 1000.0 / presses; };
  const auto ratio = [](double value, double base) {
    return base > 0 ? format(" (x%.2f of X11)", value / base) : std::string();
  };
  printTable({
      {"CPU time to first frame",
       format("%.1f ms", wayland.startCpuMs) + ofBare(wayland.startCpuMs, wayland.bareStartCpuMs),
       "<= 1.2x bare", wayland.startCpuMs <= wayland.bareStartCpuMs * 1.2},
      {"RSS after first frame", format("%.1f MB", wayland.rssMb) + ofBare(wayland.rssMb, wayland.bareRssMb),
       "<= 1.2x bare", wayland.rssMb <= wayland.bareRssMb * 1.2},
      {"bare XCB: CPU, RSS",
       format("%.1f ms", wayland.bareStartCpuMs) + format(", %.1f MB", wayland.bareRssMb), "", true},
      {"X11 in the same run: CPU, RSS", format("%.1f ms", x11.startCpuMs) + format(", %.1f MB", x11.rssMb),
       "", true},
      {"GL or EGL loaded", wayland.loadsGl ? "yes" : "no", "no", !wayland.loadsGl},
      {"wall time to first frame", format("%.1f ms", wayland.startWallMs), "", true},
      {"CPU while idle for 5 s", format("%.0f ms", wayland.idleCpuMs), "0 ms", wayland.idleCpuMs == 0},
      {"wake-ups while idle for 5 s", format("%.0f", static_cast<double>(wayland.idleWakeUps)), "0",
       wayland.idleWakeUps == 0},
      {"CPU per press (1,000 presses)",
       wayland.pressCpuUs < 0
           ? "presses lost"
           : format("%.1f µs", wayland.pressCpuUs) + ratio(wayland.pressCpuUs, x11.pressCpuUs),
       "<= X11", wayland.pressCpuUs >= 0 && wayland.pressCpuUs <= x11.pressCpuUs * 1.05 + tick(kPresses)},
      {"10,000-click burst",
       wayland.burstSeconds < 0 ? "presses lost"
                                : format("none lost, shown after %.1f s", wayland.burstSeconds),
       "no press lost", wayland.burstSeconds >= 0},
      {"CPU per press in the burst",
       wayland.burstSeconds < 0
           ? ""
           : format("%.1f µs", wayland.burstPressCpuUs) + ratio(wayland.burstPressCpuUs, x11.burstPressCpuUs),
       "<= X11",
       wayland.burstSeconds >= 0 &&
           wayland.burstPressCpuUs <= x11.burstPressCpuUs * 1.05 + tick(kBurstPresses)},
  });
  return 0;
}

constexpr int kRippleRuns = 7;
constexpr int kSpacedPresses = 15;
constexpr auto kPressSpacing = 400ms;

struct PressFigures {
  double rippleFrameUs = 0;
  double pressUs = 0;
  double pressPixels = 0;
  double framesPerPress = 0;
};

/// Presses the button of a window `width` × `height` device pixels at pixel ratio `ratio`, with the pointer
/// resting on it as between a user's clicks: held presses for the frames of a spreading ripple, then
/// single clicks kPressSpacing apart, each with its feedback played out. Medians over the runs.
PressFigures measurePresses(ProcessBench& bench, int width, int height, double ratio) {
  bench.setPixelRatio(ratio);
  RunningDemo demo = bench.start();
  bench.resize(demo, width, height);
  const pid_t pid = demo.process->pid();
  Display* display = bench.display();
  const Point centre = testing::counterButtonCentre({width / ratio, height / ratio});
  movePointer(display, demo.window, {centre.x * ratio, centre.y * ratio});
  std::this_thread::sleep_for(1s);  // the tooltip shows and stays while the pointer rests there
  ProcessBench::waitUntilQuiet(pid);
  // Gone before the window: the server frees the counter with the window, and freeing it again is an error.
  auto frames = std::make_unique<testing::PresentedFrames>(display, demo.window);

  // The frames after a press's first one, while its ripple spreads: the first also rebuilds the button.
  std::vector<double> rippleFrames;
  std::vector<double> rippleUpdates;
  for (int i = 0; i < kRippleRuns; ++i) {
    frames->update();
    const long before = frames->updates();
    setButtonDown(display, true);
    const auto deadline = Clock::now() + 5s;
    while (frames->updates() == before && Clock::now() < deadline) {
      std::this_thread::sleep_for(100us);
      frames->update();
    }
    const double cpuBefore = cpuMicroseconds(pid);
    const long first = frames->updates();
    std::this_thread::sleep_for(kPressSpacing);  // the spread is over; a held ripple needs no frames
    frames->update();
    const double cpu = cpuMicroseconds(pid) - cpuBefore;
    if (frames->updates() > first)
      rippleFrames.push_back(cpu / static_cast<double>(frames->updates() - first));
    rippleUpdates.push_back(static_cast<double>(frames->updates() - first));
    setButtonDown(display, false);
    std::this_thread::sleep_for(kPressSpacing);
  }

  std::vector<double> pressCpu;
  std::vector<double> pressPixels;
  std::vector<double> pressUpdates;
  for (int i = 0; i < kSpacedPresses; ++i) {
    frames->update();
    const double pixelsBefore = frames->pixels();
    const long updatesBefore = frames->updates();
    const double cpuBefore = cpuMicroseconds(pid);
    clickRepeatedly(display, 1);
    std::this_thread::sleep_for(kPressSpacing);
    frames->update();
    pressCpu.push_back(cpuMicroseconds(pid) - cpuBefore);
    pressPixels.push_back(frames->pixels() - pixelsBefore);
    pressUpdates.push_back(static_cast<double>(frames->updates() - updatesBefore));
  }
  frames.reset();
  bench.close(demo);
  bench.setPixelRatio(1);
  std::fprintf(stderr, "%dx%d ratio %.0f: %.0f updates after a held press's first\n", width, height, ratio,
               rippleUpdates.empty() ? 0.0 : median(rippleUpdates));
  return {rippleFrames.empty() ? -1 : median(rippleFrames), median(pressCpu), median(pressPixels),
          median(pressUpdates)};
}

int runPresses(const std::string& program) {
  ProcessBench bench(program);
  struct Configuration {
    int width;
    int height;
    double ratio;
  };
  const std::vector<Configuration> configurations{
      {800, 600, 1}, {3840, 2160, 1}, {800, 600, 2}, {3840, 2160, 2}};
  std::vector<PressFigures> figures;
  for (const Configuration& c : configurations)
    figures.push_back(measurePresses(bench, c.width, c.height, c.ratio));

  std::printf(
      "\nbrisk-process-bench --presses: %s in its own Xvfb, the window resized to its size in device\n"
      "pixels, the pointer resting on the button. A ripple frame is the CPU of a held press after its first\n"
      "frame, divided by the frames it put on screen (median of %d presses); a press is one click and\n"
      "everything until %lld ms later (median of %d clicks). CPU is from /proc/PID/task/*/schedstat;\n"
      "frames and pixels are the window's updates as the X Damage extension reports them.\n\n",
      program.c_str(), kRippleRuns, static_cast<long long>(kPressSpacing.count()), kSpacedPresses);
  std::vector<Row> rows;
  for (std::size_t i = 0; i < configurations.size(); ++i) {
    const Configuration& c = configurations[i];
    const PressFigures& f = figures[i];
    char at[64];
    std::snprintf(at, sizeof at, "%d×%d, ratio %.0f", c.width, c.height, c.ratio);
    const bool reference = i == 0;
    rows.push_back({std::string("ripple frame, ") + at, format("%.0f µs", f.rippleFrameUs),
                    reference ? "≤ 150 µs" : "",
                    !reference || (f.rippleFrameUs >= 0 && f.rippleFrameUs <= 150)});
    rows.push_back(
        {std::string("press, ") + at, format("%.2f ms", f.pressUs / 1000), "≤ 2 ms", f.pressUs <= 2000});
    // The same ratio's small window is the yardstick for the pixels a press puts on screen.
    const PressFigures& small = figures[c.ratio == 1 ? 0 : 2];
    const bool large = c.width > 800;
    rows.push_back({std::string("pixels per press, ") + at,
                    format("%.0f", f.pressPixels) + format(" in %.0f updates", f.framesPerPress),
                    large ? "≤ at 800×600" : "", !large || f.pressPixels <= small.pressPixels});
  }
  printTable(rows);
  return 0;
}

constexpr const char* kLauncher = "/usr/libexec/at-spi-bus-launcher";
constexpr int kAccessibilityPresses = 300;

/// The accessibility bus launcher on the bench's session bus, as a desktop with accessibility support
/// runs it; a screen reader switches accessibility on through it.
class AccessibilityLauncher {
 public:
  explicit AccessibilityLauncher(const ProcessBench& bench)
      : _bench(bench), _process(kLauncher, launcherEnvironment(bench)) {
    const auto deadline = Clock::now() + 20s;
    while (call("--dest org.freedesktop.DBus --object-path /org/freedesktop/DBus "
                "--method org.freedesktop.DBus.NameHasOwner org.a11y.Bus") != "(true,)\n") {
      if (Clock::now() > deadline) throw std::runtime_error("the accessibility bus launcher did not start");
      std::this_thread::sleep_for(20ms);
    }
    setEnabled(false);
  }
  // Asked to end, the launcher takes the accessibility bus it started with it.
  ~AccessibilityLauncher() {
    kill(_process.pid(), SIGTERM);
    _process.waitForExit(10s);
  }

  // The status in the launcher's memory, not in the user's dconf database.
  static std::vector<EnvironmentChange> launcherEnvironment(const ProcessBench& bench) {
    std::vector<EnvironmentChange> environment = bench.environment();
    environment.push_back({"GSETTINGS_BACKEND", "memory"});
    return environment;
  }

  void setEnabled(bool enabled) {
    call(std::string("--dest org.a11y.Bus --object-path /org/a11y/bus --method "
                     "org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled ") +
         (enabled ? "'<true>'" : "'<false>'"));
  }
  std::string accessibilityBus() {
    const std::string reply =
        call("--dest org.a11y.Bus --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress");
    const auto start = reply.find('\'') + 1;
    return reply.substr(start, reply.rfind('\'') - start);
  }
  /// Whether the registry lists an application.
  bool listsAnApplication() {
    return testing::commandOutput(
               "gdbus call --address '" + accessibilityBus() +
               "' --dest org.a11y.atspi.Registry --object-path /org/a11y/atspi/accessible/root "
               "--method org.a11y.atspi.Accessible.GetChildren 2>&1 || true")
               .find("':") != std::string::npos;
  }

 private:
  std::string call(const std::string& arguments) {
    return testing::commandOutput("gdbus call --address '" + _bench.busAddress() + "' " + arguments +
                                  " 2>&1 || true");
  }

  const ProcessBench& _bench;
  ChildProcess _process;
};

/// The unique names that process `pid` holds on the bus at `address`.
std::vector<std::string> busNamesOf(const std::string& address, pid_t pid) {
  const auto gdbus = [&address](const std::string& arguments) {
    return testing::commandOutput(
        "gdbus call --address '" + address +
        "' --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus --method "
        "org.freedesktop.DBus." +
        arguments + " 2>&1 || true");
  };
  std::vector<std::string> names;
  const std::string all = gdbus("ListNames");
  for (std::size_t at = all.find("':"); at != std::string::npos; at = all.find("':", at + 1)) {
    const std::string name = all.substr(at + 1, all.find('\'', at + 1) - at - 1);
    if (gdbus("GetConnectionUnixProcessID " + name) == "(uint32 " + std::to_string(pid) + ",)\n")
      names.push_back(name);
  }
  return names;
}

/// Counts, for `period`, the messages on the bus at `address` that the connections `names` send or receive,
/// as dbus-monitor sees them.
std::future<long> countBusMessages(const std::string& address, std::vector<std::string> names,
                                   std::chrono::seconds period) {
  return std::async(std::launch::async, [address, names = std::move(names), period] {
    const std::string log =
        testing::commandOutput("timeout " + std::to_string(period.count()) + " dbus-monitor --address '" +
                               address + "' --monitor 2>/dev/null || true");
    long count = 0;
    std::size_t start = 0;
    while (start < log.size()) {
      const std::size_t end = std::min(log.find('\n', start), log.size());
      const std::string_view line(log.data() + start, end - start);
      const bool message = line.starts_with("method call") || line.starts_with("signal") ||
                           line.starts_with("method return") || line.starts_with("error");
      const auto involves = [&line](const std::string& name) {
        return line.find("sender=" + name + " ") != std::string_view::npos ||
               line.find("destination=" + name + " ") != std::string_view::npos;
      };
      if (message && std::any_of(names.begin(), names.end(), involves)) ++count;
      start = end + 1;
    }
    return count;
  });
}

struct AccessibilityFigures {
  double startCpuMs = 0;
  double rssMb = 0;
  double listedCpuMs = -1;
  double pressCpuUs = -1;
  long idleWakeUps = 0;
  long idleMessages = 0;
};

AccessibilityFigures measureAccessibility(ProcessBench& bench, AccessibilityLauncher& launcher, bool on) {
  AccessibilityFigures figures;
  std::vector<double> cpu;
  std::vector<double> rss;
  std::vector<double> listed;
  for (int i = 0; i < kStartRuns; ++i) {
    // The registry forgets the previous run's application a moment after it exits.
    const auto forgotten = Clock::now() + kStartTimeout;
    while (on && launcher.listsAnApplication() && Clock::now() < forgotten) std::this_thread::sleep_for(5ms);
    RunningDemo demo = bench.start();
    cpu.push_back(demo.startUp.cpuMs);
    rss.push_back(demo.startUp.rssMb);
    if (on) {
      const auto deadline = Clock::now() + kStartTimeout;
      while (!launcher.listsAnApplication() && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
      listed.push_back(cpuMilliseconds(demo.process->pid()));
    }
    bench.close(demo);
  }
  figures.startCpuMs = median(cpu);
  figures.rssMb = median(rss);
  if (on) figures.listedCpuMs = median(listed);

  RunningDemo demo = bench.start();
  const pid_t pid = demo.process->pid();
  ProcessBench::waitUntilQuiet(pid);
  {
    CounterReference reference(kDemoWindowSize);
    reference.press(kAccessibilityPresses);
    const double pressCpu = bench.pressAndWait(demo, kAccessibilityPresses, reference);
    if (pressCpu >= 0) figures.pressCpuUs = pressCpu * 1000.0 / kAccessibilityPresses;
  }
  // Look-ups first, so that the monitors see none of them.
  const std::string accessibilityBus = on ? launcher.accessibilityBus() : "";
  auto sessionMessages =
      countBusMessages(bench.busAddress(), busNamesOf(bench.busAddress(), pid), kIdlePeriod + 1s);
  auto accessibilityMessages =
      on ? countBusMessages(accessibilityBus, busNamesOf(accessibilityBus, pid), kIdlePeriod + 1s)
         : std::future<long>();
  std::this_thread::sleep_for(500ms);  // the monitors attach
  const long switchesBefore = contextSwitches(pid);
  std::this_thread::sleep_for(kIdlePeriod);
  figures.idleWakeUps = contextSwitches(pid) - switchesBefore;
  figures.idleMessages = sessionMessages.get() + (on ? accessibilityMessages.get() : 0);
  bench.close(demo);
  return figures;
}

int runAccessibility(const std::string& program) {
  ProcessBench bench(program);
  AccessibilityLauncher launcher(bench);
  bench.setExtraEnvironment({{"NO_AT_BRIDGE", "1"}});
  const AccessibilityFigures none = measureAccessibility(bench, launcher, false);
  bench.setExtraEnvironment({{"NO_AT_BRIDGE", std::nullopt}});
  const AccessibilityFigures off = measureAccessibility(bench, launcher, false);
  launcher.setEnabled(true);
  const AccessibilityFigures on = measureAccessibility(bench, launcher, true);

  std::printf(
      "\nbrisk-process-bench --accessibility: %s in its own Xvfb with the accessibility bus launcher, three\n"
      "ways: none (NO_AT_BRIDGE=1, as before the bridge existed), off (the bridge, with accessibility\n"
      "off), and on (accessibility on; the registry lists the application). Start-up figures are the\n"
      "median of %d runs; CPU is counted in %.0f ms ticks; %d presses; idle is %lld s, with dbus-monitor\n"
      "counting the messages the program sends or receives on the session bus (and the accessibility bus "
      "when on).\n\n",
      program.c_str(), kStartRuns, cpuTickMilliseconds(), kAccessibilityPresses,
      static_cast<long long>(kIdlePeriod.count()));
  const auto ratio = [](double value, double base) {
    return base > 0 ? format(" (x%.2f)", value / base) : std::string();
  };
  printTable({
      {"off: CPU to first frame", format("%.0f ms", off.startCpuMs) + ratio(off.startCpuMs, none.startCpuMs),
       "within 2 %", off.startCpuMs <= none.startCpuMs * 1.02 + cpuTickMilliseconds()},
      {"off: RSS after first frame", format("%.2f MB", off.rssMb) + ratio(off.rssMb, none.rssMb),
       "within 2 %", off.rssMb <= none.rssMb * 1.02},
      {"off: wake-ups, idle", format("%.0f", static_cast<double>(off.idleWakeUps)), "0",
       off.idleWakeUps == 0},
      {"off: D-Bus messages, idle", format("%.0f", static_cast<double>(off.idleMessages)), "0",
       off.idleMessages == 0},
      {"none: CPU to first frame", format("%.0f ms", none.startCpuMs), "", true},
      {"none: RSS after first frame", format("%.2f MB", none.rssMb), "", true},
      {"none: CPU per press", format("%.1f µs", none.pressCpuUs), "", true},
      {"on: CPU until listed",
       format("%.0f ms", on.listedCpuMs) + format(" (+%.0f ms)", on.listedCpuMs - none.startCpuMs), "+10 ms",
       on.listedCpuMs - none.startCpuMs <= 10 + cpuTickMilliseconds()},
      {"on: CPU per press",
       format("%.1f µs", on.pressCpuUs) + format(" (+%.1f µs)", on.pressCpuUs - none.pressCpuUs), "+200 µs",
       on.pressCpuUs >= 0 && on.pressCpuUs - none.pressCpuUs <= 200},
      {"on: RSS after first frame", format("%.2f MB", on.rssMb) + ratio(on.rssMb, none.rssMb), "", true},
      {"on: wake-ups, idle", format("%.0f", static_cast<double>(on.idleWakeUps)), "0", on.idleWakeUps == 0},
      {"on: D-Bus messages, idle", format("%.0f", static_cast<double>(on.idleMessages)), "0",
       on.idleMessages == 0},
  });
  return 0;
}

}  // namespace
}  // namespace brisk::bench

int main(int argc, char** argv) {
  const std::string_view mode = argc == 3 ? argv[2] : "";
  if ((argc != 2 && argc != 3) ||
      (argc == 3 && mode != "--accessibility" && mode != "--presses" && mode != "--wayland")) {
    std::fprintf(stderr,
                 "usage: brisk-process-bench PATH-TO-brisk-demo [--accessibility | --presses | --wayland]\n");
    return 2;
  }
  try {
    if (mode == "--accessibility") return brisk::bench::runAccessibility(argv[1]);
    if (mode == "--presses") return brisk::bench::runPresses(argv[1]);
    if (mode == "--wayland") return brisk::bench::runWayland(argv[1]);
    return brisk::bench::run(argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "brisk-process-bench: %s\n", error.what());
    return 1;
  }
}
