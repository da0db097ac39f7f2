#pragma once

#include <memory>

struct SDL_Window;
typedef struct _XDisplay Display;

namespace brisk {

/// The window host's sleep on X11: until the window's X connection has something to read, another
/// thread calls wake(), or a timeout passes. SDL's own timed wait reads the connection a dozen times
/// around each sleep (each read a system call that finds nothing), which was most of the event loop's
/// share of an animation frame; this one asks once and then sleeps in poll(2).
class XEventWait {
 public:
  /// The wait for `window`, or nullptr when SDL does not show it through X11.
  static std::unique_ptr<XEventWait> forWindow(SDL_Window* window);
  XEventWait(const XEventWait&) = delete;
  XEventWait& operator=(const XEventWait&) = delete;
  ~XEventWait();

  /// Ends the current or next wait. Safe from any thread.
  void wake();
  /// Sleeps at most `timeoutMs` milliseconds (-1: no limit). Returns false when the time passed with
  /// nothing to read; true when SDL has events to pump, or may have (after a signal).
  bool wait(int timeoutMs);

 private:
  XEventWait(Display* display, int wakeFd) : _display(display), _wakeFd(wakeFd) {}

  Display* _display;
  int _wakeFd;
};

}  // namespace brisk
