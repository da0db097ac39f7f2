#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/geometry.h"

namespace brisk {

/// Pixels to blend into: premultiplied 0xAARRGGBB words in native byte order, rows `stride` bytes apart.
struct PixelBuffer {
  std::uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
  /// The top byte means nothing (a window's XRGB buffer): pixels are read as opaque and stay opaque.
  bool opaque = false;

  PixelRect bounds() const { return {0, 0, width, height}; }
  std::uint32_t* row(int y) const {
    return reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
  }
  /// Or-ed into every pixel read: an opaque buffer's top byte is taken as 0xFF.
  std::uint32_t opaqueBits() const { return opaque ? 0xFF000000u : 0; }
};

/// `color` (premultiplied 0xAARRGGBB) over each of the `count` pixels from `run`, as OVER does: dst = src +
/// dst × (255 − src alpha) / 255 for each channel, rounded as Cairo's compositing rounds. `opaqueBits` is the
/// buffer's PixelBuffer::opaqueBits().
void blendRun(std::uint32_t* run, int count, std::uint32_t color, std::uint32_t opaqueBits);
/// `color` over one pixel by `coverage` (0 none, 255 whole) of it.
void blendPixel(std::uint32_t& pixel, std::uint32_t color, std::uint32_t coverage, std::uint32_t opaqueBits);
/// `color` over each pixel of the run by its own coverage, as blendPixel() blends one.
void blendMaskedRun(std::uint32_t* run, const std::uint8_t* coverage, int count, std::uint32_t color,
                    std::uint32_t opaqueBits);

/// Sets the pixels within `clip` inside `rect` to `color` (premultiplied 0xAARRGGBB), as SOURCE does where it
/// covers whole pixels. Returns the pixels it changed, within `clip`.
PixelRect replacePixels(const PixelBuffer& pixels, const PixelRect& clip, const PixelRect& rect,
                        std::uint32_t color);

/// An 8-bit coverage mask (0 none, 255 whole), rows `stride` bytes apart, placed with its top left pixel at
/// (`x`, `y`) of the pixels it is blended into.
struct CoverageMask {
  const std::uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
  int x = 0;
  int y = 0;
};

/// Paints `color` (premultiplied 0xAARRGGBB) over the pixels within `clip`, each by its coverage in `mask`,
/// as OVER with a mask does and rounded as blendRun() rounds. Returns the pixels it may have changed, within
/// `clip`.
PixelRect blendThroughMask(const PixelBuffer& pixels, const PixelRect& clip, const CoverageMask& mask,
                           std::uint32_t color);

}  // namespace brisk
