/*
 * Reuses a free buffer of the wanted size, erases free ones of other sizes, and makes one when
 * none fits.
 */
#include "host/wayland/buffer_pool.h"

namespace brisk {

ShmBuffer& BufferPool::take(PixelSize size) {
  Entry* free = nullptr;
  for (auto it = _entries.begin(); it != _entries.end();) {
    // Held buffers of another size stay until a later call finds them released.
    if (!it->held && it->buffer->size() != size) {
      it = _entries.erase(it);
      continue;
    }
    if (!it->held && free == nullptr) free = &*it;
    ++it;
  }
  if (free == nullptr) {
    Entry& made = _entries.emplace_back();
    made.buffer = std::make_unique<ShmBuffer>(
        _shm, size, [&made] { made.held = false; }, _alpha);
    free = &made;
  }
  free->held = true;
  return *free->buffer;
}

}  // namespace brisk
