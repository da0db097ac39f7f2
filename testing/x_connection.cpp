#include "testing/x_connection.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdexcept>

namespace brisk::testing {
namespace {

// Errors come from windows that another process maps and unmaps as it pleases; callers see them as
// "nothing there" through the failed request's own result.
int ignoreError(Display*, XErrorEvent*) {
  return 0;
}

// The handler is global to the process, which may hold a window host's own connection: put the previous
// one back once this connection's errors are in.
class ErrorsIgnored {
 public:
  explicit ErrorsIgnored(Display* display) : _display(display), _previous(XSetErrorHandler(ignoreError)) {}
  ~ErrorsIgnored() {
    XSync(_display, False);
    XSetErrorHandler(_previous);
  }

 private:
  Display* _display;
  XErrorHandler _previous;
};

}  // namespace

XConnection::XConnection(const std::string& displayName) : _display(XOpenDisplay(displayName.c_str())) {
  if (_display == nullptr) throw std::runtime_error("could not connect to X display " + displayName);
}

XConnection::~XConnection() {
  XCloseDisplay(_display);
}

std::optional<unsigned long> XConnection::findWindow(const std::string& title) {
  const ErrorsIgnored errorsIgnored(_display);
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(_display, DefaultRootWindow(_display), &root, &parent, &children, &count) == 0) {
    return std::nullopt;
  }
  std::optional<unsigned long> found;
  for (unsigned int i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    if (XFetchName(_display, children[i], &name) != 0 && name != nullptr) {
      if (title == name) found = children[i];
      XFree(name);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

std::optional<PixelArea> XConnection::windowArea(unsigned long window) {
  const ErrorsIgnored errorsIgnored(_display);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(_display, window, &attributes) == 0) return std::nullopt;
  return PixelArea{0, 0, attributes.width, attributes.height};
}

std::optional<WindowImage> XConnection::capture(unsigned long window, PixelArea area) {
  const ErrorsIgnored errorsIgnored(_display);
  XImage* image = XGetImage(_display, window, area.x, area.y, static_cast<unsigned int>(area.width),
                            static_cast<unsigned int>(area.height), AllPlanes, ZPixmap);
  if (image == nullptr) return std::nullopt;
  WindowImage copy{area, {}};
  copy.pixels.reserve(static_cast<std::size_t>(area.width) * area.height);
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      copy.pixels.push_back(0xFF000000u | (XGetPixel(image, x, y) & 0xFFFFFFu));
    }
  }
  XDestroyImage(image);
  return copy;
}

std::optional<WindowImage> XConnection::captureWindow(unsigned long window) {
  const auto area = windowArea(window);
  return area ? capture(window, *area) : std::nullopt;
}

std::optional<WindowImage> XConnection::captureScreen() {
  return captureWindow(DefaultRootWindow(_display));
}

void XConnection::destroyWindow(unsigned long window) {
  XDestroyWindow(_display, window);
  XSync(_display, False);
}

}  // namespace brisk::testing
