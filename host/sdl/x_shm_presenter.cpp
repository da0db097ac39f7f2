#include "host/sdl/x_shm_presenter.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace brisk {

struct XShmPresenter::Connection {
  Display* display = nullptr;
  Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;
  int completionEvent = 0;
  XImage* image = nullptr;
  XShmSegmentInfo segment{};

  ~Connection() {
    if (gc != nullptr) XFreeGC(display, gc);
    if (display != nullptr) XCloseDisplay(display);
  }
};

namespace {

// Only while a segment is attached: the server refuses it when it is on another machine, and that error
// must not end the program as Xlib's default handler would.
Display* gAttaching = nullptr;
bool gAttachFailed = false;
XErrorHandler gOtherHandler = nullptr;

int noteAttachError(Display* display, XErrorEvent* error) {
  if (display == gAttaching) {
    gAttachFailed = true;
    return 0;
  }
  return gOtherHandler != nullptr ? gOtherHandler(display, error) : 0;
}

bool attach(Display* display, XShmSegmentInfo* segment) {
  gAttaching = display;
  gAttachFailed = false;
  gOtherHandler = XSetErrorHandler(noteAttachError);
  XShmAttach(display, segment);
  XSync(display, False);
  XSetErrorHandler(gOtherHandler);
  gAttaching = nullptr;
  return !gAttachFailed;
}

}  // namespace

std::unique_ptr<XShmPresenter> XShmPresenter::forWindow(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return nullptr;
  auto x = std::make_unique<Connection>();
  x->display = XOpenDisplay(DisplayString(info.info.x11.display));
  if (x->display == nullptr || !XShmQueryExtension(x->display)) return nullptr;
  x->window = info.info.x11.window;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(x->display, x->window, &attributes) == 0) return nullptr;
  const Visual* visual = attributes.visual;
  // Cairo's pixels are 0xAARRGGBB words in the machine's byte order; the window must take them as they are.
  const bool xrgb = (attributes.depth == 24 || attributes.depth == 32) && visual->red_mask == 0xFF0000 &&
                    visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF &&
                    ImageByteOrder(x->display) == (SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst);
  if (!xrgb) return nullptr;
  x->visual = attributes.visual;
  x->depth = attributes.depth;
  x->gc = XCreateGC(x->display, x->window, 0, nullptr);
  x->completionEvent = XShmGetEventBase(x->display) + ShmCompletion;
  return std::unique_ptr<XShmPresenter>(new XShmPresenter(std::move(x)));
}

XShmPresenter::XShmPresenter(std::unique_ptr<Connection> connection) : _x(std::move(connection)) {}

XShmPresenter::~XShmPresenter() {
  release();
}

void XShmPresenter::waitUntilRead() {
  if (!_unread) return;
  XEvent event;
  // A frame later the word has nearly always come: one read finds it.
  if (XCheckTypedEvent(_x->display, _x->completionEvent, &event)) {
    _unread = false;
    return;
  }
  // Nothing else is asked for on this connection, so the next event is the word.
  while (_unread) {
    XNextEvent(_x->display, &event);
    if (event.type == _x->completionEvent) _unread = false;
  }
}

std::uint8_t* XShmPresenter::pixels(int width, int height) {
  waitUntilRead();
  if (_x->image != nullptr && _x->image->width == width && _x->image->height == height)
    return reinterpret_cast<std::uint8_t*>(_x->image->data);
  release();
  XImage* image =
      XShmCreateImage(_x->display, _x->visual, _x->depth, ZPixmap, nullptr, &_x->segment, width, height);
  if (image == nullptr) return nullptr;
  _x->image = image;
  if (image->bits_per_pixel != 32) {
    release();
    return nullptr;
  }
  _x->segment.shmid =
      shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
  if (_x->segment.shmid < 0) {
    release();
    return nullptr;
  }
  void* memory = shmat(_x->segment.shmid, nullptr, 0);
  // Removed now, it goes away with the last process attached to it, even one that crashes.
  shmctl(_x->segment.shmid, IPC_RMID, nullptr);
  if (memory == reinterpret_cast<void*>(-1)) {
    _x->segment.shmid = -1;
    release();
    return nullptr;
  }
  _x->segment.shmaddr = image->data = static_cast<char*>(memory);
  _x->segment.readOnly = False;
  if (!attach(_x->display, &_x->segment)) {
    shmdt(memory);
    _x->segment.shmaddr = image->data = nullptr;
    release();
    return nullptr;
  }
  return reinterpret_cast<std::uint8_t*>(image->data);
}

int XShmPresenter::stride() const {
  return _x->image != nullptr ? _x->image->bytes_per_line : 0;
}

void XShmPresenter::present(const SDL_Rect* areas, int count) {
  if (_x->image == nullptr || count <= 0) return;
  for (int i = 0; i < count; ++i) {
    const SDL_Rect& area = areas[i];
    // The server handles puts in order: word of the last one means it has read them all.
    const bool last = i + 1 == count;
    XShmPutImage(_x->display, _x->window, _x->gc, _x->image, area.x, area.y, area.x, area.y,
                 static_cast<unsigned>(area.w), static_cast<unsigned>(area.h), last ? True : False);
  }
  XFlush(_x->display);
  _unread = true;
}

void XShmPresenter::release() {
  waitUntilRead();
  if (_x->image == nullptr) return;
  if (_x->segment.shmaddr != nullptr) {
    XShmDetach(_x->display, &_x->segment);
    XFlush(_x->display);
    shmdt(_x->segment.shmaddr);
  }
  _x->image->data = nullptr;  // the segment's, not Xlib's to free
  XDestroyImage(_x->image);
  _x->image = nullptr;
  _x->segment = {};
}

}  // namespace brisk
