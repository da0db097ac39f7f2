#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "host/wayland/buffer_geometry.h"

namespace brisk {

/// Which of a window's buffers the next frame paints into, and what that buffer must be brought up to
/// date with first. The compositor reads a buffer from the commit that hands it over until it releases
/// it, so a frame only ever paints into a released one. A frame repaints only what changed, so a buffer
/// that missed frames first gets those frames' areas copied from the newest buffer. Up to kMaxBuffers
/// exist; a frame that finds all of them held waits for a release.
///
///   if (auto frame = ring.beginFrame(size)) {
///     if (frame->allocate) { /* (re)create slot frame->slot */ ring.allocated(frame->slot, size); }
///     // copy frame->copy from frame->copyFrom, paint
///     ring.presented(frame->slot, damage);
///   }
///   ... on wl_buffer.release: ring.released(slot);
class BufferRing {
 public:
  static constexpr int kMaxBuffers = 3;

  /// What the caller does before painting a frame into `slot`.
  struct Frame {
    int slot = 0;
    /// The slot holds no buffer of the requested size yet: drop the one it has, make one (its pixels are
    /// undefined), and say so with allocated() once it exists. Until then the slot counts as empty.
    bool allocate = false;
    /// Copy these areas of buffer `copyFrom` into the slot before painting.
    std::optional<int> copyFrom;
    std::vector<PixelRect> copy;
    /// Nothing holds the pixels the slot lacks (the window changed size): paint the whole window.
    bool repaintAll = false;
  };

  /// Picks a buffer of `size` that the compositor does not hold, preferring one that already exists.
  /// nullopt while every buffer is held.
  std::optional<Frame> beginFrame(PixelSize size);
  /// A buffer of `size` now exists in `slot`, as beginFrame() asked. A slot whose buffer could not be made
  /// stays empty.
  void allocated(int slot, PixelSize size);
  /// The frame painted `damage` into `slot` and committed it: the compositor holds it now.
  void presented(int slot, std::span<const PixelRect> damage);
  /// The compositor let go of `slot`'s buffer.
  void released(int slot);

  /// Whether a frame could begin now.
  bool anyFree() const;
  /// Whether the compositor holds `slot`'s buffer.
  bool held(int slot) const { return _slots[slot].held; }
  /// How many buffers exist.
  int count() const;

 private:
  /// More rectangles than this are merged into one that covers them all.
  static constexpr std::size_t kMaxStaleRects = 16;

  struct Slot {
    bool exists = false;
    bool held = false;
    PixelSize size;
    /// Areas that newer frames painted into other buffers.
    std::vector<PixelRect> stale;
  };

  std::array<Slot, kMaxBuffers> _slots;
  std::optional<int> _newest;
};

}  // namespace brisk
