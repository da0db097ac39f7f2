#pragma once

#include <list>
#include <memory>

#include "host/wayland/buffer_geometry.h"
#include "host/wayland/shm_buffer.h"

struct wl_shm;

namespace brisk {

/// The buffers of a surface that is painted whole each time it changes, such as a decoration's: a buffer
/// the compositor has let go of is painted again, and one of a size no longer wanted is dropped.
class BufferPool {
 public:
  BufferPool(wl_shm* shm, ShmBuffer::Alpha alpha) : _shm(shm), _alpha(alpha) {}
  BufferPool(const BufferPool&) = delete;
  BufferPool& operator=(const BufferPool&) = delete;

  /// A buffer of `size` that the compositor does not hold, counted as held from now on until it lets go.
  /// Throws std::runtime_error when the memory cannot be had.
  ShmBuffer& take(PixelSize size);

 private:
  struct Entry {
    std::unique_ptr<ShmBuffer> buffer;
    bool held = false;
  };

  wl_shm* _shm;
  ShmBuffer::Alpha _alpha;
  std::list<Entry> _entries;  // a list, as each buffer's release callback points at its entry
};

}  // namespace brisk
