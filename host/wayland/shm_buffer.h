#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "host/wayland/buffer_geometry.h"
#include "paint/surface.h"

struct wl_buffer;
struct wl_shm;

namespace brisk {

/// One buffer in shared memory that the compositor reads and the canvas paints into directly: 32-bit
/// words, the layout the painting layer's ARGB words have in memory, so no copy is needed.
class ShmBuffer {
 public:
  /// Whether the compositor takes the words' alpha: a window's pixels are all opaque (XRGB), a cursor's
  /// are premultiplied ARGB with transparent parts.
  enum class Alpha { opaque, premultiplied };

  /// Makes a buffer of `size` device pixels, at most shareableBufferSize(). `onRelease` runs when the
  /// compositor lets go of it. Throws std::runtime_error when the memory cannot be had.
  ShmBuffer(wl_shm* shm, PixelSize size, std::function<void()> onRelease, Alpha alpha = Alpha::opaque);
  ShmBuffer(const ShmBuffer&) = delete;
  ShmBuffer& operator=(const ShmBuffer&) = delete;
  ~ShmBuffer();

  wl_buffer* buffer() const { return _buffer; }
  PixelSize size() const { return _size; }
  Surface& surface() { return *_surface; }
  /// The pixels as words, row after row with no gap.
  std::uint32_t* words() { return reinterpret_cast<std::uint32_t*>(_pixels); }
  /// Copies `area` from `source`, a buffer of the same size.
  void copyFrom(const ShmBuffer& source, const PixelRect& area);

 private:
  static void handleRelease(void* data, wl_buffer* buffer);

  PixelSize _size;
  int _stride = 0;
  std::size_t _bytes = 0;
  std::uint8_t* _pixels = nullptr;
  wl_buffer* _buffer = nullptr;
  std::unique_ptr<Surface> _surface;
  std::function<void()> _onRelease;
};

}  // namespace brisk
