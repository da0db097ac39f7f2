/*
 * Copies painted pixels to an X window, either from a shared memory segment or packed into the
 * requests themselves. forWindow() opens the connection and checks that the window takes the pixel
 * layout; pixels() then picks the memory, and a non-zero segment in Connection is what later sends
 * present() to putShared() rather than putInline(). Shared puts set _unread, and waitUntilRead()
 * goes through the connection's events to clear it before pixels are handed out or released. Once
 * sharing fails, sharedMemory stays false and later sizes use _ownPixels directly.
 */
#include "host/sdl/x_presenter.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace brisk {
namespace {

constexpr int kBytesPerPixel = 4;
// A PutImage request's fixed part, before its pixels.
constexpr std::size_t kPutImageHeader = 24;

// XCB replies come from malloc, so they must be freed with free, not delete.
template <typename Reply>
struct FreeReply {
  void operator()(Reply* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply<Reply>>;

// The visual's pixels must be Cairo's 0xAARRGGBB words exactly as they lie in memory.
bool takesCairoPixels(const xcb_setup_t* setup, xcb_visualid_t visualId, std::uint8_t depth) {
  if (depth != 24 && depth != 32) return false;
  const bool littleEndian = SDL_BYTEORDER == SDL_LIL_ENDIAN;
  if (setup->image_byte_order != (littleEndian ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST))
    return false;
  bool wholeWords = false;
  // Depth is not storage size: a server may pack depth 24 into 3 bytes a pixel, which would not
  // match our 4-byte words. A depth missing from the list is refused too.
  for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem != 0; xcb_format_next(&formats)) {
    if (formats.data->depth == depth) wholeWords = formats.data->bits_per_pixel == 32;
  }
  if (!wholeWords) return false;
  for (auto screens = xcb_setup_roots_iterator(setup); screens.rem != 0; xcb_screen_next(&screens)) {
    for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem != 0;
         xcb_depth_next(&depths)) {
      if (depths.data->depth != depth) continue;
      for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem != 0;
           xcb_visualtype_next(&visuals)) {
        // The masks apply to the pixel's value, so together with the byte order check above they
        // settle where each colour lies in memory.
        const xcb_visualtype_t& visual = *visuals.data;
        if (visual.visual_id == visualId)
          return visual.red_mask == 0xFF0000 && visual.green_mask == 0xFF00 && visual.blue_mask == 0xFF;
      }
    }
  }
  return false;
}

}  // namespace

// Owned through a unique_ptr, so each early return in forWindow() also closes the connection.
struct XPresenter::Connection {
  xcb_connection_t* connection = nullptr;
  xcb_window_t window = 0;
  std::uint8_t depth = 0;
  xcb_gcontext_t gc = 0;
  std::size_t maxRequestBytes = 0;
  bool sharedMemory = false;
  std::uint8_t completionEvent = 0;
  xcb_shm_seg_t segment = 0;  // attached while non-zero

  ~Connection() {
    // xcb_connect returns an object even when connecting failed, and that one must be disconnected
    // as well.
    if (connection != nullptr) xcb_disconnect(connection);
  }
};

std::unique_ptr<XPresenter> XPresenter::forWindow(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return nullptr;
  auto x = std::make_unique<Connection>();
  x->connection = xcb_connect(DisplayString(info.info.x11.display), nullptr);
  if (xcb_connection_has_error(x->connection) != 0) return nullptr;
  xcb_connection_t* c = x->connection;
  x->window = static_cast<xcb_window_t>(info.info.x11.window);

  // A reply is null when its request failed, for instance because the window is already gone; the
  // caller then gets no presenter.
  const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, x->window), nullptr));
  const ReplyPtr<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(c, xcb_get_geometry(c, x->window), nullptr));
  if (!attributes || !geometry || !takesCairoPixels(xcb_get_setup(c), attributes->visual, geometry->depth))
    return nullptr;
  x->depth = geometry->depth;
  x->gc = xcb_generate_id(c);
  // Keeps copies made with this context from producing exposure events, which would only pile up
  // in the queue that waitUntilRead() reads.
  const std::uint32_t noExposures = 0;
  xcb_create_gc(c, x->gc, x->window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
  // The limit is given in units of 4 bytes. The check below keeps the subtraction in putInline()
  // from wrapping around.
  x->maxRequestBytes = static_cast<std::size_t>(xcb_get_maximum_request_length(c)) * 4;
  if (x->maxRequestBytes <= kPutImageHeader + kBytesPerPixel) return nullptr;

  // Requests of an extension the server lacks are never sent, and "succeed": ask first.
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
  if (shm != nullptr && shm->present != 0) {
    x->sharedMemory = true;
    // Extension event codes start at a base the server assigns, so this one is known only at run
    // time.
    x->completionEvent = static_cast<std::uint8_t>(shm->first_event + XCB_SHM_COMPLETION);
  }
  return std::unique_ptr<XPresenter>(new XPresenter(std::move(x)));
}

XPresenter::XPresenter(std::unique_ptr<Connection> connection) : _x(std::move(connection)) {}

XPresenter::~XPresenter() {
  // Needs the connection to detach the segment, and _x is destroyed only after this body.
  release();
}

void XPresenter::waitUntilRead() {
  xcb_connection_t* c = _x->connection;
  while (_unread) {
    // A frame later the word has nearly always come: one read finds it.
    xcb_generic_event_t* event = xcb_poll_for_event(c);
    if (event == nullptr) event = xcb_wait_for_event(c);
    if (event == nullptr) {
      _unread = false;  // the server is gone, and reads nothing any more
      break;
    }
    // The top bit only marks events sent by another client, so it is masked off before comparing.
    if ((event->response_type & 0x7F) == _x->completionEvent) _unread = false;
    std::free(event);
  }
  // Anything else that came (an error for a window already gone) is dropped, so that nothing piles up.
  while (xcb_generic_event_t* event = xcb_poll_for_queued_event(c)) std::free(event);
}

std::uint8_t* XPresenter::pixels(int width, int height) {
  waitUntilRead();
  // With an unchanged size the memory and what was painted in it are kept.
  if (_pixels != nullptr && width == _width && height == _height) return _pixels;
  // Leaves _pixels null, which the fallback below relies on to see whether sharing worked.
  release();
  const std::size_t bytes =
      static_cast<std::size_t>(width) * kBytesPerPixel * static_cast<std::size_t>(height);
  if (_x->sharedMemory) {
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    void* memory = id >= 0 ? shmat(id, nullptr, 0) : reinterpret_cast<void*>(-1);
    // Removed now, it goes away with the last process attached to it, even one that crashes.
    if (id >= 0) shmctl(id, IPC_RMID, nullptr);
    if (memory != reinterpret_cast<void*>(-1)) {
      const xcb_shm_seg_t segment = xcb_generate_id(_x->connection);
      // The checked attach waits for the server's answer, so a refusal is known before anything is
      // painted into the segment.
      xcb_generic_error_t* error = xcb_request_check(
          _x->connection, xcb_shm_attach_checked(_x->connection, segment, static_cast<std::uint32_t>(id), 0));
      if (error == nullptr) {
        _x->segment = segment;
        _pixels = static_cast<std::uint8_t*>(memory);
      } else {
        // The server runs where it cannot see this memory: every put goes inside the requests from now on.
        std::free(error);
        shmdt(memory);
        _x->sharedMemory = false;
      }
    } else {
      _x->sharedMemory = false;
    }
  }
  if (_pixels == nullptr) {
    try {
      // On failure _pixels stays null and the size 0, so present() does nothing and a later call
      // tries again.
      _ownPixels.assign(bytes, 0);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    _pixels = _ownPixels.data();
  }
  _width = width;
  _height = height;
  return _pixels;
}

int XPresenter::stride() const {
  // Rows have no padding: a width of 300 gives 1200 bytes.
  return _width * kBytesPerPixel;
}

void XPresenter::present(const SDL_Rect* areas, int count) {
  if (_pixels == nullptr || count <= 0) return;
  if (_x->segment != 0) {
    putShared(areas, count);
  } else {
    for (int i = 0; i < count; ++i) putInline(areas[i]);
  }
  // XCB queues requests in its own buffer; without the flush the puts could sit there unsent.
  xcb_flush(_x->connection);
}

// Sends the area in bands of whole rows. Its width must be positive, as the row size is a divisor,
// and it must lie within the pixels. With a limit of 262140 bytes and a width of 800, a row takes
// 3200 bytes and 81 rows go in one put, so 200 rows leave as 81, 81 and 38.
void XPresenter::putInline(const SDL_Rect& area) {
  const std::size_t rowBytes = static_cast<std::size_t>(area.w) * kBytesPerPixel;
  // As many whole rows as one request may carry.
  const int rowsPerPut = static_cast<int>(std::max<std::size_t>(
      1, std::min<std::size_t>(area.h, (_x->maxRequestBytes - kPutImageHeader) / rowBytes)));
  for (int top = area.y; top < area.y + area.h; top += rowsPerPut) {
    const int rows = std::min(rowsPerPut, area.y + area.h - top);
    // Sized exactly for this band, since _rows.size() is also the data length sent; a shorter last
    // band keeps the capacity.
    _rows.resize(rowBytes * static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
      // Rows in _pixels are a full stride apart, but the request needs them back to back. In an
      // image 300 wide, x 10 and row 2 start at byte 2 * 1200 + 40 = 2440.
      const std::uint8_t* from = _pixels + static_cast<std::size_t>(top + row) * stride() +
                                 static_cast<std::size_t>(area.x) * kBytesPerPixel;
      std::memcpy(_rows.data() + rowBytes * static_cast<std::size_t>(row), from, rowBytes);
    }
    // The connection copies the rows before it returns, so they may be overwritten at once.
    xcb_put_image(_x->connection, XCB_IMAGE_FORMAT_Z_PIXMAP, _x->window, _x->gc,
                  static_cast<std::uint16_t>(area.w), static_cast<std::uint16_t>(rows),
                  static_cast<std::int16_t>(area.x), static_cast<std::int16_t>(top), 0, _x->depth,
                  static_cast<std::uint32_t>(_rows.size()), _rows.data());
  }
}

void XPresenter::putShared(const SDL_Rect* areas, int count) {
  for (int i = 0; i < count; ++i) {
    const SDL_Rect& area = areas[i];
    // The server handles puts in order: the word for the last one means it has read them all.
    const bool last = i + 1 == count;
    // Takes the size of the whole image as well as the area, because the server finds the rows in
    // the segment by itself. Source and target positions are the same.
    xcb_shm_put_image(_x->connection, _x->window, _x->gc, static_cast<std::uint16_t>(_width),
                      static_cast<std::uint16_t>(_height), static_cast<std::uint16_t>(area.x),
                      static_cast<std::uint16_t>(area.y), static_cast<std::uint16_t>(area.w),
                      static_cast<std::uint16_t>(area.h), static_cast<std::int16_t>(area.x),
                      static_cast<std::int16_t>(area.y), _x->depth, XCB_IMAGE_FORMAT_Z_PIXMAP, last ? 1 : 0,
                      _x->segment, 0);
  }
  // Inline puts never set this, as their pixels have already been copied.
  _unread = true;
}

// Returns to the state before the first pixels() call; it may run when nothing is held. The wait
// comes first so that memory is not given up during a pending read.
void XPresenter::release() {
  waitUntilRead();
  if (_x->segment != 0) {
    xcb_shm_detach(_x->connection, _x->segment);
    xcb_flush(_x->connection);
    // While a segment is attached, _pixels is the address shmat returned, so it must be unmapped
    // before it is cleared below.
    shmdt(_pixels);
    _x->segment = 0;
  }
  _pixels = nullptr;
  _ownPixels.clear();
  // clear() alone would keep the old capacity allocated, even if the next size uses shared memory.
  _ownPixels.shrink_to_fit();
  _width = 0;
  _height = 0;
}

}  // namespace brisk
