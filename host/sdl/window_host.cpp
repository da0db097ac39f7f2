#include "host/sdl/window_host.h"

#include <SDL.h>
#include <errno.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

#include "core/assert.h"
#include "host/sdl/sdl_input.h"
#include "host/sdl/video_driver.h"
#include "host/sdl/window_title.h"
#ifndef __APPLE__
#include "host/sdl/x_errors.h"
#endif

namespace brisk {
namespace {

bool gWindowHostExists = false;

#ifdef __APPLE__
// A Mac session always has its window server; SDL's start-up fails only outside one (over ssh).
bool environmentNamesADisplay() {
  return true;
}
const char* programName() {
  return getprogname();
}
#else
bool environmentNamesADisplay() {
  for (const char* variable : {"DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}
const char* programName() {
  return program_invocation_name;
}
#endif

SDL_Window* openWindow(Size logicalSize) {
#ifndef __APPLE__
  // Painting is done on the CPU; a GL context would only cost memory and start-up time. SDL's macOS
  // driver has no window buffer of its own and always presents through the GPU, so the hint would only
  // leave it without one.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The X server already sends the window every pointer event from a press to its release (its implicit
  // grab); SDL's capture would only add two round trips to the server to every click.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
#endif
  // A desktop application, unlike a game, must not keep the screen saver away.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Hidden until it has the size its pixel ratio calls for, so that it never shows at the wrong size.
  SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        static_cast<int>(std::lround(logicalSize.width)),
                                        static_cast<int>(std::lround(logicalSize.height)),
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (window == nullptr) throw std::runtime_error(std::string("could not open a window: ") + SDL_GetError());
  return window;
}

int millisecondsUntil(TimePoint deadline, TimePoint now) {
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
  return static_cast<int>(std::clamp<long long>(wait, 0, std::numeric_limits<int>::max()));
}

}  // namespace

WindowHost::VideoSubsystem::VideoSubsystem() {
  BRISK_ASSERT(!gWindowHostExists, "Only one WindowHost may exist at a time. Destroy the first one.");
#ifndef __APPLE__
  ignoreWakeUpsToDestroyedWindows();
  // Wayland has a host of its own; SDL_VIDEODRIVER in the environment still overrides this.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
#endif
  if (!environmentNamesADisplay() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw NoDisplayError(programName());
  }
  // SDL may settle for a driver that draws into memory; a window there would run unseen forever.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || !videoDriverShowsWindows(driver)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw NoDisplayError(programName());
  }
}

WindowHost::VideoSubsystem::~VideoSubsystem() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowHost::WindowDeleter::operator()(SDL_Window* window) const {
  SDL_DestroyWindow(window);
}

WindowHost::WindowHost(Size logicalSize)
    : _window(openWindow(logicalSize)),
      _scale(windowScale(_window.get())),
      _tree(_scheduler, logicalSize, _scale.devicePixelRatio),
      _windowSurface(_window.get()),
      _brightnessEvent(SDL_RegisterEvents(1)),
      _wakeUpEvent(SDL_RegisterEvents(1)),
#ifndef __APPLE__
      _xWait(XEventWait::forWindow(_window.get())),
#endif
      _appearance(followDesktopBrightness(_brightnessEvent)) {
  gWindowHostExists = true;
  if (_scale.pixelsPerUnit == 1.0 && _scale.devicePixelRatio != 1.0) {
    SDL_SetWindowSize(_window.get(),
                      static_cast<int>(std::lround(logicalSize.width * _scale.devicePixelRatio)),
                      static_cast<int>(std::lround(logicalSize.height * _scale.devicePixelRatio)));
  }
  _tree.resize(logicalWindowSize(), _scale.devicePixelRatio);
  _tree.onTitleChanged = [this](const std::string& title) { setWindowTitle(_window.get(), title); };
  setWindowTitle(_window.get(), _tree.title());
  ViewTree::setCurrent(&_tree);
  if (_wakeUpEvent != static_cast<std::uint32_t>(-1)) {
    _scheduler.setWakeUp([this] {
      SDL_Event event{};
      event.type = _wakeUpEvent;
      pushEvent(event);
    });
#ifndef __APPLE__
    _accessibility.emplace(_tree, _busThread);
#endif
  }
  SDL_ShowWindow(_window.get());
  tellScreenReadersWhereTheWindowIs();
}

WindowHost::~WindowHost() {
  _appearance.reset();
#ifndef __APPLE__
  _accessibility.reset();
#endif
  _tree.onTitleChanged = nullptr;
  gWindowHostExists = false;
}

std::unique_ptr<DesktopAppearance> WindowHost::followDesktopBrightness(std::uint32_t eventType) {
  if (eventType == static_cast<std::uint32_t>(-1)) return nullptr;
  // Called from the portal's thread; the event carries the scheme in its code.
  return std::make_unique<DesktopAppearance>([this, eventType](Brightness brightness) {
    SDL_Event event{};
    event.type = eventType;
    event.user.code = static_cast<Sint32>(brightness);
    pushEvent(event);
  });
}

void WindowHost::pushEvent(SDL_Event& event) {
  // SDL_PushEvent may be called from any thread; it wakes SDL's own wait, not ours.
  SDL_PushEvent(&event);
#ifndef __APPLE__
  if (_xWait) _xWait->wake();
#endif
}

void WindowHost::tellScreenReadersWhereTheWindowIs() {
#ifndef __APPLE__
  if (!_accessibility) return;
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(_window.get(), &x, &y);
  _accessibility->setWindowGeometry({.screenX = x, .screenY = y, .scale = 1.0 / _scale.logicalPerUnit()});
#endif
}

Size WindowHost::logicalWindowSize() const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(_window.get(), &width, &height);
  return {width * _scale.logicalPerUnit(), height * _scale.logicalPerUnit()};
}

int WindowHost::run() {
  loop(nullptr, std::nullopt);
  return 0;
}

bool WindowHost::runUntil(const std::function<bool()>& done, Duration timeout) {
  return loop(done, _scheduler.now() + timeout);
}

bool WindowHost::loop(const std::function<bool()>& done, std::optional<TimePoint> until) {
  SDL_Event event;
  // Each pump asks the X server for news; after a wait that found nothing, there is none to ask for.
  bool mayHaveEvents = true;
  while (_open) {
    if (mayHaveEvents) {
      SDL_PumpEvents();
      while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(event);
    }
    _scheduler.runPostedTasks();
    _scheduler.runDueTimers();
    if (_scheduler.frameRequested() && (!_lastFrame || _scheduler.now() >= *_lastFrame + kFrameInterval))
      drawFrame();
    if (done && done()) return true;
    if (!_open || (until && _scheduler.now() >= *until)) return false;
    mayHaveEvents = waitForEvents(nextWakeUp(until));
  }
  return false;
}

bool WindowHost::waitForEvents(std::optional<TimePoint> wakeUp) {
  const int timeout = wakeUp ? millisecondsUntil(*wakeUp, _scheduler.now()) : -1;
#ifndef __APPLE__
  if (_xWait) return timeout == 0 || _xWait->wait(timeout);
#endif
  SDL_Event event;
  const bool got = timeout < 0
                       ? SDL_WaitEvent(&event) != 0
                       : (timeout > 0 ? SDL_WaitEventTimeout(&event, timeout) : SDL_PollEvent(&event)) != 0;
  if (got) handle(event);
  return got;
}

std::optional<TimePoint> WindowHost::nextWakeUp(std::optional<TimePoint> until) const {
  if (_scheduler.hasPostedTasks()) return _scheduler.now();
  std::optional<TimePoint> wakeUp = until;
  const auto consider = [&wakeUp](TimePoint deadline) {
    wakeUp = wakeUp ? std::min(*wakeUp, deadline) : deadline;
  };
  if (const auto timer = _scheduler.nextTimerDeadline()) consider(*timer);
  if (_scheduler.frameRequested()) consider(_lastFrame ? *_lastFrame + kFrameInterval : _scheduler.now());
  return wakeUp;
}

void WindowHost::drawFrame() {
  _lastFrame = _scheduler.now();
  ++_frameCount;
  const DamageRegion& damage = _tree.drawFrame(_windowSurface.surface());
  _windowSurface.present(damage.rects(), _scale.devicePixelRatio);
}

void WindowHost::handle(const SDL_Event& event) {
  if (event.type == SDL_QUIT) {
    _open = false;
  } else if (event.type == _brightnessEvent) {
    PlatformSettings settings = _tree.platformSettings();
    settings.brightness = static_cast<Brightness>(event.user.code);
    _tree.setPlatformSettings(std::move(settings));
  } else if (const auto pointer = pointerEventFromSdl(event, _scale.logicalPerUnit())) {
    _tree.dispatchPointer(*pointer);
  } else if (const auto key = keyEventFromSdl(event)) {
    _tree.dispatchKey(*key);
  } else if (event.type == SDL_WINDOWEVENT) {
    handleWindowEvent(event);
  }
}

void WindowHost::handleWindowEvent(const SDL_Event& event) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      _open = false;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      _scale = windowScale(_window.get());
      _windowSurface.invalidate();
      _tree.resize(logicalWindowSize(), _scale.devicePixelRatio);
      tellScreenReadersWhereTheWindowIs();
      break;
    case SDL_WINDOWEVENT_MOVED:
      tellScreenReadersWhereTheWindowIs();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      _tree.setWindowActive(event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      _windowSurface.presentAll();
      break;
    default:
      break;
  }
}

}  // namespace brisk
