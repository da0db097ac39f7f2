#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "paint/pixel_blend_p.h"

namespace brisk {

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
  bool operator==(const DeviceRoundRect&) const = default;
};

/// Whether blendCircleInRoundRect() covers these shapes accurately: its edges are straight across a pixel,
/// which curves tighter than a few device pixels are not (a tiny circle, a barely rounded corner).
bool coversAccurately(const DeviceCircle& circle, const DeviceRoundRect& rect);
/// The same for blendRoundRect(): whether the rectangle's corners are square or curve gently enough.
bool coversAccurately(const DeviceRoundRect& rect);

/// The fraction (0–1) of the device pixel at (`x`, `y`) that lies inside both the circle and the rectangle:
/// what blendCircleInRoundRect() blends each pixel by.
double coverage(int x, int y, const DeviceCircle& circle, const DeviceRoundRect& rect);

/// The pixels of one row that a shape reaches, [first, last], and those it covers whole, [insideFirst,
/// insideLast] within them. When it covers none whole, insideFirst is last + 1 and insideLast is last.
struct RowRun {
  int first = 0;
  int last = -1;
  int insideFirst = 0;
  int insideLast = -1;
};

/// A rounded rectangle's pixels within some bounds, row by row: those it reaches, those it covers whole,
/// and how much of each pixel along its edges it covers. Worked out once, the rectangle blends again at the
/// cost of the blending alone, as a box repainted frame after frame under changing content does.
class RoundRectRows {
 public:
  RoundRectRows(const DeviceRoundRect& rect, const PixelRect& bounds);
  const DeviceRoundRect& rect() const { return _rect; }
  /// The pixels it reaches within the bounds; empty when none.
  const PixelRect& reach() const { return _reach; }
  /// Row `y`, within reach().
  const RowRun& run(int y) const { return _runs[static_cast<std::size_t>(y - _reach.y)]; }
  /// The coverage (0 none, 255 whole) of the pixels [run.first, run.insideFirst) of row `y`.
  const std::uint8_t* leftEdge(int y) const { return _edges.data() + _edgeStarts[y - _reach.y]; }
  /// The coverage of the pixels (run.insideLast, run.last] of row `y`.
  const std::uint8_t* rightEdge(int y) const {
    const RowRun& row = run(y);
    return leftEdge(y) + (row.insideFirst - row.first);
  }
  /// The coverage of pixel `x` of row `y`, for x in [run.first, run.last].
  std::uint8_t coverage(int x, int y) const {
    const RowRun& row = run(y);
    if (x < row.insideFirst) return leftEdge(y)[x - row.first];
    return x <= row.insideLast ? 255 : rightEdge(y)[x - row.insideLast - 1];
  }

 private:
  DeviceRoundRect _rect;
  PixelRect _reach;
  std::vector<RowRun> _runs;
  std::vector<std::size_t> _edgeStarts;
  std::vector<std::uint8_t> _edges;
};

/// The rows of `rect` within `bounds`, from a small per-thread cache of those most recently asked for. The
/// reference stays valid until the next call.
const RoundRectRows& cachedRoundRectRows(const DeviceRoundRect& rect, const PixelRect& bounds);

/// Paints `color` (premultiplied 0xAARRGGBB) over the pixels within `clip` where the circle and the rectangle
/// overlap, each pixel by the fraction of it they cover, as OVER does: inside, dst = src + dst × (255 − src
/// alpha) / 255, rounded. Returns the pixels it may have changed (empty when none), within `clip`.
PixelRect blendCircleInRoundRect(const PixelBuffer& pixels, const PixelRect& clip, const DeviceCircle& circle,
                                 const RoundRectRows& rect, std::uint32_t color);

/// Paints `color` over the pixels within `clip` inside the rectangle, each by the fraction of it covered, as
/// blendCircleInRoundRect() does.
PixelRect blendRoundRect(const PixelBuffer& pixels, const PixelRect& clip, const RoundRectRows& rect,
                         std::uint32_t color);

}  // namespace brisk
