/*
 * Installs an Xlib error handler that swallows BadWindow from X_SendEvent and passes other errors
 * to the handler it replaced.
 */
#include "host/sdl/x_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace brisk {
namespace {

XErrorHandler gPrevious = nullptr;

int handleXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return gPrevious != nullptr ? gPrevious(display, error) : 0;
}

}  // namespace

void ignoreWakeUpsToDestroyedWindows() {
  XErrorHandler previous = XSetErrorHandler(handleXError);
  // On a second call the previous handler is our own; storing it would make handleXError call
  // itself endlessly.
  if (previous != handleXError) gPrevious = previous;
}

}  // namespace brisk
