#include "host/sdl/window_host.h"

#include <SDL.h>
#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "core/assert.h"
#include "host/desktop_brightness.h"
#include "host/sdl/sdl_input.h"
#include "host/sdl/video_driver.h"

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

}  // namespace

WindowHost::VideoSubsystem::VideoSubsystem() {
  BRISK_ASSERT(!gWindowHostExists, "Only one WindowHost may exist at a time. Destroy the first one.");
  // The host turns SIGINT and SIGTERM into an orderly end itself, SIGHUP included.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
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
      _tree(scheduler(), logicalSize, _scale.devicePixelRatio),
      _windowSurface(_window.get()),
      _wakeUpEvent(SDL_RegisterEvents(1)) {
  if (_wakeUpEvent == static_cast<std::uint32_t>(-1))
    throw std::runtime_error("SDL has no event left for waking the window's loop");
  gWindowHostExists = true;
  _tree.resize(logicalWindowSize(), _scale.devicePixelRatio);
  _tree.onTitleChanged = [this](const std::string& title) {
    SDL_SetWindowTitle(_window.get(), title.c_str());
  };
  SDL_SetWindowTitle(_window.get(), _tree.title().c_str());
  ViewTree::setCurrent(&_tree);
  // SDL_PushEvent may be called from any thread, and wakes SDL's wait (the Cocoa one too).
  scheduler().setWakeUp([type = _wakeUpEvent] {
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
  });
  wakeOnTerminationSignals();
#ifdef __APPLE__
  EffectiveAppearance([this](Brightness brightness) { setBrightness(_tree, brightness); });
#endif
  SDL_ShowWindow(_window.get());
}

WindowHost::~WindowHost() {
  const char stop = 1;
  [[maybe_unused]] const ssize_t written = write(_stopWatching[1], &stop, 1);
  _signalWatcher.join();
  ::close(_stopWatching[0]);
  ::close(_stopWatching[1]);
  scheduler().setWakeUp(nullptr);
  _tree.onTitleChanged = nullptr;
  gWindowHostExists = false;
}

void WindowHost::wakeOnTerminationSignals() {
  // SDL's wait watches no descriptor of ours: a thread waits for the signal and wakes it with an event.
  if (pipe(_stopWatching) != 0) throw std::runtime_error("could not make a pipe for the signal watcher");
  _signalWatcher = std::thread([this, signals = terminationSignalsFd(), stop = _stopWatching[0]] {
    std::array<pollfd, 2> watched{{{signals, POLLIN, 0}, {stop, POLLIN, 0}}};
    while (poll(watched.data(), watched.size(), -1) < 0 && errno == EINTR) {
    }
    if ((watched[0].revents & POLLIN) != 0) scheduler().postFromAnyThread([] {});
  });
}

Size WindowHost::logicalWindowSize() const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(_window.get(), &width, &height);
  return {width * _scale.logicalPerUnit(), height * _scale.logicalPerUnit()};
}

void WindowHost::dispatchEvents() {
  SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(event);
}

void WindowHost::waitForEvents(std::optional<TimePoint> deadline) {
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, millisecondsUntil(deadline, scheduler().now())) != 0) handle(event);
}

EventLoopHost::NextFrame WindowHost::drawFrame() {
  _windowSurface.present(_tree.drawFrame(_windowSurface.surface()));
  return NextFrame::afterInterval;
}

void WindowHost::handle(const SDL_Event& event) {
  if (event.type == SDL_QUIT) {
    close();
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
      close();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      _scale = windowScale(_window.get());
      _windowSurface.invalidate();
      _tree.resize(logicalWindowSize(), _scale.devicePixelRatio);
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
