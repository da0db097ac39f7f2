/*
 * Makes a pixel buffer in an anonymous memory file that this process and the compositor can both
 * map. The constructor sizes and maps the file, hands it to the compositor through a pool, and
 * wraps the same pixels in a Surface for painting. Release events come back through
 * handleRelease() to the owner's callback, if there is one.
 */
#include "host/wayland/shm_buffer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace brisk {
namespace {

constexpr int kBytesPerPixel = 4;

std::string sizeText(PixelSize size) {
  return std::to_string(size.width) + "×" + std::to_string(size.height);
}

[[noreturn]] void throwSystemError(const std::string& what, PixelSize size) {
  throw std::runtime_error("could not make a shared buffer of " + sizeText(size) + " pixels (" + what +
                           "): " + std::strerror(errno));
}

}  // namespace

ShmBuffer::ShmBuffer(wl_shm* shm, PixelSize size, std::function<void()> onRelease, Alpha alpha)
    : _size(size), _onRelease(std::move(onRelease)) {
  // Checked before the byte counts are worked out from it: 100×50 pixels give a stride of 400 and
  // 20000 bytes.
  if (size.isEmpty() || shareableBufferSize(size) != size) {
    throw std::runtime_error("a buffer of " + sizeText(size) + " pixels is too large to share");
  }
  _stride = size.width * kBytesPerPixel;
  _bytes = static_cast<std::size_t>(_stride) * static_cast<std::size_t>(size.height);

  const int fd = memfd_create(alpha == Alpha::opaque ? "brisk-window-buffer" : "brisk-cursor",
                              MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) throwSystemError("memfd_create", size);
  // A new memory file is empty, so it needs its length before pixels can be written through the
  // mapping.
  if (ftruncate(fd, static_cast<off_t>(_bytes)) != 0) {
    close(fd);
    throwSystemError("ftruncate", size);
  }
  // The compositor may map the file too; sealing its size keeps it from ever reading past the end.
  fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL);
  void* pixels = mmap(nullptr, _bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) {
    close(fd);
    throwSystemError("mmap", size);
  }
  _pixels = static_cast<std::uint8_t*>(pixels);

  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(_bytes));
  _buffer =
      wl_shm_pool_create_buffer(pool, 0, size.width, size.height, _stride,
                                alpha == Alpha::opaque ? WL_SHM_FORMAT_XRGB8888 : WL_SHM_FORMAT_ARGB8888);
  // The buffer keeps the pool's memory alive on both sides.
  wl_shm_pool_destroy(pool);
  // The mapping and the descriptor queued with the pool request outlive this one.
  close(fd);
  static constexpr wl_buffer_listener kListener{handleRelease};
  // The listener holds this object's address, so the object must stay where it is while the
  // wl_buffer lives.
  wl_buffer_add_listener(_buffer, &kListener, this);
  _surface = std::make_unique<Surface>(_pixels, size.width, size.height, _stride);
}

ShmBuffer::~ShmBuffer() {
  _surface.reset();
  if (_buffer != nullptr) wl_buffer_destroy(_buffer);
  if (_pixels != nullptr) munmap(_pixels, _bytes);
}

void ShmBuffer::handleRelease(void* data, wl_buffer*) {
  auto* self = static_cast<ShmBuffer*>(data);
  if (self->_onRelease) self->_onRelease();
}

void ShmBuffer::copyFrom(const ShmBuffer& source, const PixelRect& area) {
  const std::size_t rowBytes = static_cast<std::size_t>(area.width) * kBytesPerPixel;
  for (int y = area.y; y < area.bottom(); ++y) {
    // One offset serves both buffers, which is why their sizes must match: with a stride of 400, x
    // 10 and y 2 start at byte 840. The area must lie inside the buffer, as nothing here clips it.
    const std::size_t offset =
        static_cast<std::size_t>(y) * _stride + static_cast<std::size_t>(area.x) * kBytesPerPixel;
    std::memcpy(_pixels + offset, source._pixels + offset, rowBytes);
  }
}

}  // namespace brisk
