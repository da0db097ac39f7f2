#pragma once

#include <algorithm>
#include <cstdint>

namespace brisk {

/// Pixels to blend into: premultiplied 0xAARRGGBB words in native byte order, rows `stride` bytes apart.
struct PixelBuffer {
  std::uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
  /// The top byte means nothing (a window's XRGB buffer): pixels are read as opaque and stay opaque.
  bool opaque = false;
};

/// A rectangle of whole device pixels, [x, x + width) × [y, y + height).
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool isEmpty() const { return width <= 0 || height <= 0; }
  /// The pixels in both; empty (of no size) when they do not overlap.
  PixelRect intersected(const PixelRect& other) const {
    const int left = std::max(x, other.x);
    const int top = std::max(y, other.y);
    return {left, top, std::max(0, std::min(x + width, other.x + other.width) - left),
            std::max(0, std::min(y + height, other.y + other.height) - top)};
  }
};

/// A circle in device pixels.
struct DeviceCircle {
  double x = 0;
  double y = 0;
  double radius = 0;
};

/// A rectangle with rounded corners in device pixels; `radius` already fits (at most half the shorter side).
struct DeviceRoundRect {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  double radius = 0;
};

/// Whether blendCircleInRoundRect() covers these shapes accurately: its edges are straight across a pixel,
/// which curves tighter than a few device pixels are not (a ripple's first frame, a barely rounded corner).
bool coversAccurately(const DeviceCircle& circle, const DeviceRoundRect& rect);
/// The same for blendRoundRect(): whether the rectangle's corners are square or curve gently enough.
bool coversAccurately(const DeviceRoundRect& rect);

/// The fraction (0–1) of the device pixel at (`x`, `y`) that lies inside both the circle and the rectangle.
double coverage(int x, int y, const DeviceCircle& circle, const DeviceRoundRect& rect);

/// Paints `color` (premultiplied 0xAARRGGBB) over the pixels within `clip` where the circle and the rectangle
/// overlap, each pixel by the fraction of it they cover, as OVER does: inside, dst = src + dst × (255 − src
/// alpha) / 255, rounded. Returns the pixels it may have changed (empty when none), within `clip`.
PixelRect blendCircleInRoundRect(const PixelBuffer& pixels, const PixelRect& clip, const DeviceCircle& circle,
                                 const DeviceRoundRect& rect, std::uint32_t color);

/// Paints `color` over the pixels within `clip` inside the rectangle, each by the fraction of it covered, as
/// blendCircleInRoundRect() does.
PixelRect blendRoundRect(const PixelBuffer& pixels, const PixelRect& clip, const DeviceRoundRect& rect,
                         std::uint32_t color);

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
/// as OVER with a mask does and rounded as blendCircleInRoundRect() rounds. Returns the pixels it may have
/// changed, within `clip`.
PixelRect blendThroughMask(const PixelBuffer& pixels, const PixelRect& clip, const CoverageMask& mask,
                           std::uint32_t color);

}  // namespace brisk
