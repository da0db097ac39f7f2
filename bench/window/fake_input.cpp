/*
 * Drives the pointer through XTest requests on an Xlib connection. Call requireFakeInput() first,
 * since the other functions do not check for the extension. They end with XSync, so the server has
 * handled the events on return, but the program that receives them may not have.
 */
#include "bench/window/fake_input.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <stdexcept>

namespace brisk::bench {

void requireFakeInput(Display* display) {
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
    throw std::runtime_error("the X server has no XTest extension");
  }
}

void movePointer(Display* display, unsigned long window, Point at) {
  int rootX = 0;
  int rootY = 0;
  Window child = 0;
  // XTest takes positions on the root window: for a window at (100, 50), the point (10, 20)
  // becomes (110, 70).
  XTranslateCoordinates(display, window, DefaultRootWindow(display), static_cast<int>(at.x),
                        static_cast<int>(at.y), &rootX, &rootY, &child);
  XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
  XSync(display, False);
}

void setButtonDown(Display* display, bool down) {
  constexpr unsigned int kLeftButton = 1;
  XTestFakeButtonEvent(display, kLeftButton, down ? True : False, CurrentTime);
  XSync(display, False);
}

void clickRepeatedly(Display* display, int count) {
  constexpr unsigned int kLeftButton = 1;
  for (int i = 0; i < count; ++i) {
    XTestFakeButtonEvent(display, kLeftButton, True, CurrentTime);
    XTestFakeButtonEvent(display, kLeftButton, False, CurrentTime);
    // A round trip now and then keeps the request queue short without waiting on every click.
    if (i % 100 == 99) XSync(display, False);
  }
  // Covers the clicks since the last round trip: of 250, the final 50.
  XSync(display, False);
}

}  // namespace brisk::bench
