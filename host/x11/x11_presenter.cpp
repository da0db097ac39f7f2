#include "host/x11/x11_presenter.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>

#include "host/x11/x11_connection.h"
#include "host/x11/x11_reply.h"

namespace brisk::x11 {
namespace {

constexpr int kBytesPerPixel = 4;
// A PutImage request's fixed part, before its pixels.
constexpr std::size_t kPutImageHeader = 24;

}  // namespace

Presenter::Presenter(Connection& connection, xcb_window_t window, std::uint8_t depth)
    : _connection(connection),
      _window(window),
      _depth(depth),
      _gc(xcb_generate_id(connection.get())),
      _mayShare(connection.sharedMemory()) {
  const std::uint32_t noExposures = 0;
  xcb_create_gc(connection.get(), _gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
}

Presenter::~Presenter() {
  release();
  xcb_free_gc(_connection.get(), _gc);
}

bool Presenter::handle(const xcb_generic_event_t& event) {
  const std::uint8_t type = event.response_type & 0x7F;
  if (_connection.sharedMemory() && type == _connection.sharedMemoryCompletion()) {
    // A word about a segment of an earlier size says nothing about the one in use.
    if (reinterpret_cast<const xcb_shm_completion_event_t&>(event).shmseg == _segment) _lastPut.reset();
    return true;
  }
  if (type == 0 && _lastPut) {
    // An error instead of the word: the server will not read those pixels any more than it has.
    const auto& error = reinterpret_cast<const xcb_generic_error_t&>(event);
    if (error.major_code == _connection.sharedMemoryOpcode() && error.minor_code == XCB_SHM_PUT_IMAGE &&
        error.full_sequence == *_lastPut) {
      _lastPut.reset();
      return true;
    }
  }
  return false;
}

std::uint8_t* Presenter::pixels(PixelSize size) {
  if (_pixels != nullptr && size == _size) return _pixels;
  release();
  const std::size_t bytes =
      static_cast<std::size_t>(size.width) * kBytesPerPixel * static_cast<std::size_t>(size.height);
  if (!(_mayShare && attachShared(bytes))) {
    _ownPixels.assign(bytes, 0);
    _pixels = _ownPixels.data();
  }
  _size = size;
  return _pixels;
}

bool Presenter::attachShared(std::size_t bytes) {
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* memory = shmat(id, nullptr, 0);
  // Removed now, it goes away with the last process attached to it, even one that crashes.
  shmctl(id, IPC_RMID, nullptr);
  if (memory == reinterpret_cast<void*>(-1)) return false;
  xcb_connection_t* c = _connection.get();
  const xcb_shm_seg_t segment = xcb_generate_id(c);
  const Reply<xcb_generic_error_t> error(
      xcb_request_check(c, xcb_shm_attach_checked(c, segment, static_cast<std::uint32_t>(id), 0)));
  if (error) {
    // The server runs where it cannot see this memory: every put goes inside the requests from now on.
    shmdt(memory);
    _mayShare = false;
    return false;
  }
  _segment = segment;
  _pixels = static_cast<std::uint8_t*>(memory);
  return true;
}

void Presenter::present(std::span<const PixelRect> areas) {
  if (_pixels == nullptr || areas.empty()) return;
  if (_segment != 0) {
    putShared(areas);
  } else {
    for (const PixelRect& area : areas) putInline(area);
  }
}

void Presenter::putInline(const PixelRect& area) {
  const std::size_t rowBytes = static_cast<std::size_t>(area.width) * kBytesPerPixel;
  // As many whole rows as one request may carry.
  const int rowsPerPut = static_cast<int>(std::max<std::size_t>(
      1,
      std::min<std::size_t>(area.height, (_connection.maximumRequestBytes() - kPutImageHeader) / rowBytes)));
  for (int top = area.y; top < area.bottom(); top += rowsPerPut) {
    const int rows = std::min(rowsPerPut, area.bottom() - top);
    _rows.resize(rowBytes * static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
      const std::uint8_t* from = _pixels + static_cast<std::size_t>(top + row) * stride() +
                                 static_cast<std::size_t>(area.x) * kBytesPerPixel;
      std::memcpy(_rows.data() + rowBytes * static_cast<std::size_t>(row), from, rowBytes);
    }
    // The connection copies the rows before it returns, so they may be overwritten at once.
    xcb_put_image(_connection.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, _window, _gc,
                  static_cast<std::uint16_t>(area.width), static_cast<std::uint16_t>(rows),
                  static_cast<std::int16_t>(area.x), static_cast<std::int16_t>(top), 0, _depth,
                  static_cast<std::uint32_t>(_rows.size()), _rows.data());
  }
}

void Presenter::putShared(std::span<const PixelRect> areas) {
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const PixelRect& area = areas[i];
    // The server handles puts in order: the word for the last one means it has read them all.
    const bool last = i + 1 == areas.size();
    const xcb_void_cookie_t put = xcb_shm_put_image(
        _connection.get(), _window, _gc, static_cast<std::uint16_t>(_size.width),
        static_cast<std::uint16_t>(_size.height), static_cast<std::uint16_t>(area.x),
        static_cast<std::uint16_t>(area.y), static_cast<std::uint16_t>(area.width),
        static_cast<std::uint16_t>(area.height), static_cast<std::int16_t>(area.x),
        static_cast<std::int16_t>(area.y), _depth, XCB_IMAGE_FORMAT_Z_PIXMAP, last ? 1 : 0, _segment, 0);
    if (last) _lastPut = put.sequence;
  }
}

void Presenter::release() {
  if (_segment != 0) {
    // The server reads what it was given before it detaches, so this needs no wait.
    xcb_shm_detach(_connection.get(), _segment);
    shmdt(_pixels);
    _segment = 0;
  }
  _lastPut.reset();
  _pixels = nullptr;
  _ownPixels.clear();
  _ownPixels.shrink_to_fit();
  _size = {};
}

}  // namespace brisk::x11
