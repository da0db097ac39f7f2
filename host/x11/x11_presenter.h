#pragma once

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/geometry.h"

namespace brisk::x11 {

class Connection;

/// Puts a window's pixels on screen. They are shared with the server (MIT-SHM) when it can: a frame's
/// puts end with one that asks the server to say when it has read them, and until it says so (or answers
/// that put with an error, as for a window already gone) the pixels are busy() and not painted again.
/// A server that cannot share memory (a display on another machine) gets the pixels inside the requests,
/// split to what one request may carry, and they are never busy.
class Presenter {
 public:
  /// For `window`, whose visual takes the painting layer's 0xAARRGGBB words as they lie in memory.
  Presenter(Connection& connection, xcb_window_t window, std::uint8_t depth);
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;
  ~Presenter();

  /// Pixels of `size` device pixels (stride() bytes a row), made anew when the size changes; whatever
  /// was in them is lost then. Throws std::bad_alloc when there is no memory for them.
  std::uint8_t* pixels(PixelSize size);
  int stride() const { return _size.width * 4; }
  /// The size of the pixels made last.
  PixelSize size() const { return _size; }
  /// Whether shared pixels are in use, rather than puts that carry them.
  bool sharesMemory() const { return _segment != 0; }
  /// Whether the server may still be reading the pixels put last.
  bool busy() const { return _lastPut.has_value(); }

  /// Puts `areas` (device pixels, within the pixels) on screen, each at its place.
  void present(std::span<const PixelRect> areas);
  /// Frees the pixels; the server keeps what was put on screen. Only while not busy(). The next pixels()
  /// makes new ones.
  void release();
  /// Takes the events and errors that concern the puts: the server's word that it has read them, or its
  /// error for the last of them. Returns whether `event` was one.
  bool handle(const xcb_generic_event_t& event);

 private:
  void putInline(const PixelRect& area);
  void putShared(std::span<const PixelRect> areas);
  bool attachShared(std::size_t bytes);

  Connection& _connection;
  xcb_window_t _window;
  std::uint8_t _depth;
  xcb_gcontext_t _gc;
  bool _mayShare;
  PixelSize _size;
  std::uint8_t* _pixels = nullptr;  // the shared segment, or _ownPixels
  std::vector<std::uint8_t> _ownPixels;
  std::vector<std::uint8_t> _rows;  // an inline put's rows, packed; kept to spare an allocation per frame
  xcb_shm_seg_t _segment = 0;       // attached while non-zero
  std::optional<unsigned int> _lastPut;  // the sequence number of the shared put the server has yet to read
};

}  // namespace brisk::x11
