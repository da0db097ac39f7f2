#pragma once

// Pointer input for another process's window, sent through the XTest extension as a real mouse would.

#include "core/geometry.h"

typedef struct _XDisplay Display;

namespace brisk::bench {

/// Moves the pointer to `at` (window coordinates, device pixels) over `window`.
void movePointer(Display* display, unsigned long window, Point at);

/// Presses and releases the left button `count` times where the pointer is, as fast as the server takes
/// them, and returns once the server has handled them all.
void clickRepeatedly(Display* display, int count);

/// Presses or releases the left button where the pointer is, and returns once the server has handled it.
void setButtonDown(Display* display, bool down);

/// Throws std::runtime_error when the server lacks the XTest extension.
void requireFakeInput(Display* display);

}  // namespace brisk::bench
