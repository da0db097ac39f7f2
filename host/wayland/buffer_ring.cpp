#include "host/wayland/buffer_ring.h"

namespace brisk {

int BufferRing::count() const {
  int count = 0;
  for (const Slot& slot : _slots) count += slot.exists ? 1 : 0;
  return count;
}

bool BufferRing::anyFree() const {
  for (const Slot& slot : _slots) {
    if (!slot.held) return true;
  }
  return false;
}

std::optional<BufferRing::Frame> BufferRing::beginFrame(PixelSize size) {
  std::optional<int> chosen;
  for (int index = 0; index < kMaxBuffers; ++index) {
    const Slot& slot = _slots[index];
    if (slot.held) continue;
    // A free buffer that exists at this size beats one to be made; among those, the least stale.
    const auto cost = [&](const Slot& s) {
      return !s.exists || s.size != size ? 1'000'000 : static_cast<int>(s.stale.size());
    };
    if (!chosen || cost(slot) < cost(_slots[*chosen])) chosen = index;
  }
  if (!chosen) return std::nullopt;

  Slot& slot = _slots[*chosen];
  Frame frame{.slot = *chosen};
  const bool newestMatches = _newest && *_newest != *chosen && _slots[*_newest].size == size;
  if (!slot.exists || slot.size != size) {
    frame.allocate = true;
    if (newestMatches) {
      frame.copyFrom = _newest;
      frame.copy = {PixelRect{0, 0, size.width, size.height}};
    } else {
      frame.repaintAll = true;
    }
    // The caller drops the slot's old buffer to make the new one: until allocated() says that exists, the
    // slot holds nothing to paint into or copy from.
    slot = {};
    if (_newest == *chosen) _newest.reset();
  } else if (!slot.stale.empty()) {
    if (newestMatches) {
      frame.copyFrom = _newest;
      frame.copy = std::move(slot.stale);
    } else {
      frame.repaintAll = true;
    }
    slot.stale.clear();
  }
  return frame;
}

void BufferRing::allocated(int slot, PixelSize size) {
  _slots[slot] = {.exists = true, .size = size};
}

void BufferRing::presented(int slot, std::span<const PixelRect> damage) {
  _slots[slot].held = true;
  _newest = slot;
  for (int index = 0; index < kMaxBuffers; ++index) {
    Slot& other = _slots[index];
    if (index == slot || !other.exists) continue;
    other.stale.insert(other.stale.end(), damage.begin(), damage.end());
    if (other.stale.size() > kMaxStaleRects) {
      // With 15 areas listed, two more make 17, which shrink to one covering rectangle.
      PixelRect all = other.stale.front();
      for (const PixelRect& rect : other.stale) all = all.united(rect);
      other.stale = {all};
    }
  }
}

void BufferRing::released(int slot) {
  _slots[slot].held = false;
}

}  // namespace brisk
