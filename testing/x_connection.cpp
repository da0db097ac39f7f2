/*
 * Asks the X server about windows and turns a failed request into an empty result. The reading
 * methods keep an ErrorsIgnored alive while they ask, because Xlib's default handler ends the
 * process on an error. A capture of a whole window takes two requests, size and then pixels, and
 * the window may vanish in between.
 */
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
  // Guards can nest, since each one puts back the handler it found.
  explicit ErrorsIgnored(Display* display) : _display(display), _previous(XSetErrorHandler(ignoreError)) {}
  ~ErrorsIgnored() {
    // Errors arrive later than the requests that cause them. This round trip collects the
    // outstanding ones while they are still ignored; without it they would reach the restored
    // handler.
    XSync(_display, False);
    XSetErrorHandler(_previous);
  }

 private:
  Display* _display;
  XErrorHandler _previous;
};

/// The window's title: its EWMH name (UTF-8), or else its ICCCM name; nothing when it has neither.
std::optional<std::string> titleOf(Display* display, Window window) {
  const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::optional<std::string> title;
  // The length counts 32-bit units, so at most 4096 bytes of a title are read. Success alone
  // proves little: a missing property succeeds too, with type None.
  if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                         &data) == Success &&
      type == utf8 && format == 8) {
    title.emplace(reinterpret_cast<const char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  // An empty EWMH name is still a title, so the ICCCM name is not consulted then.
  if (title) return title;
  char* name = nullptr;
  if (XFetchName(display, window, &name) != 0 && name != nullptr) title = name;
  if (name != nullptr) XFree(name);
  return title;
}

}  // namespace

XConnection::XConnection(const std::string& displayName) : _display(XOpenDisplay(displayName.c_str())) {
  if (_display == nullptr) throw std::runtime_error("could not connect to X display " + displayName);
}

XConnection::~XConnection() {
  XCloseDisplay(_display);
}

std::vector<unsigned long> XConnection::topLevelWindows() {
  const ErrorsIgnored errorsIgnored(_display);
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(_display, DefaultRootWindow(_display), &root, &parent, &children, &count) == 0) return {};
  std::vector<unsigned long> windows(children, children + count);
  if (children != nullptr) XFree(children);
  return windows;
}

std::optional<unsigned long> XConnection::findWindow(const std::string& title) {
  for (const unsigned long window : topLevelWindows()) {
    const ErrorsIgnored errorsIgnored(_display);
    // A window gone since the listing has no title, and an empty optional equals no string, not
    // even "".
    if (titleOf(_display, window) == title) return window;
  }
  return std::nullopt;
}

std::optional<PixelArea> XConnection::windowArea(unsigned long window) {
  const ErrorsIgnored errorsIgnored(_display);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(_display, window, &attributes) == 0) return std::nullopt;
  return PixelArea{0, 0, attributes.width, attributes.height};
}

std::optional<WindowImage> XConnection::capture(unsigned long window, PixelArea area) {
  const ErrorsIgnored errorsIgnored(_display);
  // The result is null when the area reaches outside the window or the window is not viewable.
  XImage* image = XGetImage(_display, window, area.x, area.y, static_cast<unsigned int>(area.width),
                            static_cast<unsigned int>(area.height), AllPlanes, ZPixmap);
  if (image == nullptr) return std::nullopt;
  WindowImage copy{area, {}};
  copy.pixels.reserve(static_cast<std::size_t>(area.width) * area.height);
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      // The top byte of the server's pixel carries no colour, so it is replaced: 0x00336699
      // becomes 0xFF336699.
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
  // Xlib buffers requests; the round trip has the server handle this one before the method
  // returns.
  XSync(_display, False);
}

}  // namespace brisk::testing
