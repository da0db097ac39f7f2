#include "testing/presented_frames.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <stdexcept>

namespace brisk::testing {

PresentedFrames::PresentedFrames(Display* display, unsigned long window) : _display(display) {
  int errorBase = 0;
  if (!XDamageQueryExtension(display, &_eventBase, &errorBase))
    throw std::runtime_error("the X server has no Damage extension");
  // Raw rectangles: one event per drawing request, none merged by the server.
  _damage = XDamageCreate(display, window, XDamageReportRawRectangles);
  XSync(display, False);
}

PresentedFrames::~PresentedFrames() {
  XDamageDestroy(_display, _damage);
  XSync(_display, False);
}

void PresentedFrames::update() {
  XSync(_display, False);
  while (XPending(_display) > 0) {
    XEvent event;
    XNextEvent(_display, &event);
    if (event.type != _eventBase + XDamageNotify) continue;
    const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
    if (notify.damage != _damage) continue;
    // A request whose area the server splits comes as several events; the last says no more follow.
    if (!notify.more) ++_updates;
    _pixels += static_cast<double>(notify.area.width) * notify.area.height;
  }
}

}  // namespace brisk::testing
