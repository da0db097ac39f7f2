#pragma once

// What a window puts on screen, seen from outside through the X Damage extension: every image the program
// puts into its window, with the rectangle it covers.

#include "core/geometry.h"

typedef struct _XDisplay Display;

namespace brisk::testing {

/// Counts the updates of one window and the pixels they cover, from when it is made. An update is one
/// request that draws into the window; a frame that presents several rectangles makes one per rectangle.
class PresentedFrames {
 public:
  /// Throws std::runtime_error when the server lacks the Damage extension.
  PresentedFrames(Display* display, unsigned long window);
  PresentedFrames(const PresentedFrames&) = delete;
  PresentedFrames& operator=(const PresentedFrames&) = delete;
  ~PresentedFrames();

  /// Reads what the server has reported so far.
  void update();
  long updates() const { return _updates; }
  double pixels() const { return _pixels; }

 private:
  Display* _display;
  unsigned long _damage = 0;
  int _eventBase = 0;
  long _updates = 0;
  double _pixels = 0;
};

}  // namespace brisk::testing
