#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace brisk {

// As a maximum in Constraints, this means the axis is unbounded.
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

/// A position in logical pixels.
struct Point {
  double x = 0;
  double y = 0;

  constexpr Point operator+(Point other) const { return {x + other.x, y + other.y}; }
  constexpr Point operator-(Point other) const { return {x - other.x, y - other.y}; }
  // Compares the doubles exactly, with no tolerance for rounding.
  constexpr bool operator==(const Point&) const = default;
};

/// An extent in logical pixels.
struct Size {
  double width = 0;
  double height = 0;

  constexpr bool operator==(const Size&) const = default;
};

/// An axis-aligned rectangle in logical pixels.
struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  // Points given in the wrong order produce a negative extent, which isEmpty() reports;
  // intersected() relies on this.
  static constexpr Rect fromPoints(Point topLeft, Point bottomRight) {
    return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
  }
  static constexpr Rect fromOriginSize(Point origin, Size size) {
    return {origin.x, origin.y, size.width, size.height};
  }

  constexpr double right() const { return x + width; }
  constexpr double bottom() const { return y + height; }
  constexpr Point origin() const { return {x, y}; }
  constexpr Size size() const { return {width, height}; }
  constexpr Point center() const { return {x + width / 2, y + height / 2}; }
  constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
  // Left and top edges are inside, right and bottom are not, so a point on a shared edge belongs
  // to one neighbour: x = 10 is outside {0, 0, 10, 10} but inside {10, 0, 10, 10}.
  constexpr bool contains(Point p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < bottom(); }
  // Strict comparisons mean that rectangles which only touch along an edge do not intersect.
  constexpr bool intersects(const Rect& o) const {
    return !isEmpty() && !o.isEmpty() && x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
  }
  constexpr Rect translated(Point by) const { return {x + by.x, y + by.y, width, height}; }
  // A negative amount shrinks the rectangle: {0, 0, 10, 10} inflated by -2 is {2, 2, 6, 6}.
  // Shrinking by more than half the extent leaves a negative size, which is empty.
  constexpr Rect inflated(double by) const { return {x - by, y - by, width + 2 * by, height + 2 * by}; }
  /// The smallest rectangle holding both; an empty rectangle adds nothing.
  constexpr Rect united(const Rect& o) const {
    if (isEmpty()) return o;
    if (o.isEmpty()) return *this;
    // Any gap between the two is covered as well: {0, 0, 10, 10} and {20, 5, 5, 5} give {0, 0, 25,
    // 10}.
    return fromPoints({std::min(x, o.x), std::min(y, o.y)},
                      {std::max(right(), o.right()), std::max(bottom(), o.bottom())});
  }
  constexpr Rect intersected(const Rect& o) const {
    // Without overlap the right edge falls left of the left edge: {0, 0, 10, 10} and {20, 0, 5, 5}
    // give width 10 - 20 = -10. Such results become the zero rectangle, so they compare equal.
    const Rect r = fromPoints({std::max(x, o.x), std::max(y, o.y)},
                              {std::min(right(), o.right()), std::min(bottom(), o.bottom())});
    return r.isEmpty() ? Rect{} : r;
  }
  constexpr bool operator==(const Rect&) const = default;
};

/// An extent in whole device pixels.
struct PixelSize {
  int width = 0;
  int height = 0;

  constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
  constexpr bool operator==(const PixelSize&) const = default;
};

/// A rectangle of whole device pixels, [x, x + width) × [y, y + height).
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  constexpr int right() const { return x + width; }
  constexpr int bottom() const { return y + height; }
  constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
  /// The pixels in both; empty (of no size) when they do not overlap.
  constexpr PixelRect intersected(const PixelRect& o) const {
    const int left = std::max(x, o.x);
    const int top = std::max(y, o.y);
    // Sizes are clamped at 0 but the position is kept: {0, 0, 10, 10} and {20, 5, 5, 5} give {20,
    // 5, 0, 5}. Test an empty result with isEmpty(), not by comparing it with PixelRect{}.
    return {left, top, std::max(0, std::min(right(), o.right()) - left),
            std::max(0, std::min(bottom(), o.bottom()) - top)};
  }
  /// The smallest rectangle holding both; an empty rectangle adds nothing.
  constexpr PixelRect united(const PixelRect& o) const {
    if (isEmpty()) return o;
    if (o.isEmpty()) return *this;
    const int left = std::min(x, o.x);
    const int top = std::min(y, o.y);
    return {left, top, std::max(right(), o.right()) - left, std::max(bottom(), o.bottom()) - top};
  }
  constexpr bool operator==(const PixelRect&) const = default;
};

/// The device pixels that `area` (logical pixels) touches at `devicePixelRatio`, rounded outwards so that
/// partly covered pixels count. A product that lands a hair off a whole pixel (0.1 × 3) counts as on it,
/// so that an area snapped to device pixels keeps exactly its pixels. The one rule by which logical
/// damage becomes device pixels.
inline PixelRect devicePixelsOf(const Rect& area, double devicePixelRatio) {
  constexpr double kSlack = 1e-6;
  const auto clamped = [](double value) {
    return static_cast<int>(std::clamp(value, double{std::numeric_limits<int>::min() / 2},
                                       double{std::numeric_limits<int>::max() / 2}));
  };
  const int left = clamped(std::floor(area.x * devicePixelRatio + kSlack));
  const int top = clamped(std::floor(area.y * devicePixelRatio + kSlack));
  const int right = clamped(std::ceil(area.right() * devicePixelRatio - kSlack));
  const int bottom = clamped(std::ceil(area.bottom() * devicePixelRatio - kSlack));
  if (area.isEmpty()) return {left, top, 0, 0};
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

/// `area` (logical pixels) on the device pixels devicePixelsOf() gives it, still in logical pixels: what a
/// frame repaints for it, so that what is repainted and what hosts present are the same pixels.
inline Rect snappedToDevicePixels(const Rect& area, double devicePixelRatio) {
  const PixelRect pixels = devicePixelsOf(area, devicePixelRatio);
  return Rect::fromPoints({pixels.x / devicePixelRatio, pixels.y / devicePixelRatio},
                          {pixels.right() / devicePixelRatio, pixels.bottom() / devicePixelRatio});
}

/// Space around a box, in logical pixels.
struct EdgeInsets {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  static constexpr EdgeInsets all(double v) { return {v, v, v, v}; }
  // Each argument applies to both sides of its axis, so symmetric(8, 4).horizontal() is 16.
  static constexpr EdgeInsets symmetric(double horizontal, double vertical) {
    return {horizontal, vertical, horizontal, vertical};
  }
  constexpr double horizontal() const { return left + right; }
  constexpr double vertical() const { return top + bottom; }
  constexpr bool operator==(const EdgeInsets&) const = default;
};

/// The sizes a box may take, as a parent hands them to a child during layout.
struct Constraints {
  double minWidth = 0;
  double maxWidth = kInfinity;
  double minHeight = 0;
  double maxHeight = kInfinity;

  static constexpr Constraints tight(Size s) { return {s.width, s.width, s.height, s.height}; }
  static constexpr Constraints loose(Size s) { return {0, s.width, 0, s.height}; }

  constexpr Constraints loosened() const { return {0, maxWidth, 0, maxHeight}; }
  constexpr Constraints deflated(const EdgeInsets& e) const {
    const double h = e.horizontal();
    const double v = e.vertical();
    // Clamping at 0 keeps insets larger than the box from giving negative limits. Widths 50 to 100
    // with insets of 10 and 20 become 20 to 70; an infinite maximum stays infinite.
    return {std::max(0.0, minWidth - h), std::max(0.0, maxWidth - h), std::max(0.0, minHeight - v),
            std::max(0.0, maxHeight - v)};
  }
  constexpr Size constrain(Size s) const {
    return {std::clamp(s.width, minWidth, maxWidth), std::clamp(s.height, minHeight, maxHeight)};
  }
  // An unbounded axis falls back to its minimum, so that infinity does not become a size: maxWidth
  // 300 with minHeight 20 and no height limit gives {300, 20}.
  constexpr Size biggest() const {
    return constrain(
        {maxWidth == kInfinity ? minWidth : maxWidth, maxHeight == kInfinity ? minHeight : maxHeight});
  }
  constexpr Size smallest() const { return {minWidth, minHeight}; }
  constexpr bool operator==(const Constraints&) const = default;
};

}  // namespace brisk
