#pragma once

#include <cstddef>
#include <vector>

#include "core/geometry.h"

namespace brisk {

/// The areas of a window that a frame repaints and presents, as separate rectangles, so that two changes
/// far apart (a count and a button) cost their own pixels and not everything between them. Rectangles that
/// overlap are merged into their bounds; beyond kMaxRects, the two whose bounds add the least area merge.
class DamageRegion {
 public:
  static constexpr std::size_t kMaxRects = 8;

  DamageRegion() = default;
  explicit DamageRegion(const Rect& area) { add(area); }

  /// Adds `area` (logical pixels); an empty one changes nothing.
  void add(const Rect& area);
  void clear() { _rects.clear(); }

  bool isEmpty() const { return _rects.empty(); }
  /// Whether any rectangle overlaps `area`.
  bool intersects(const Rect& area) const;
  /// The rectangles, none overlapping another.
  const std::vector<Rect>& rects() const { return _rects; }
  /// The smallest rectangle that holds them all.
  Rect bounds() const;
  /// How many device pixels the rectangles cover at `devicePixelRatio`.
  double devicePixels(double devicePixelRatio) const;

  /// Each rectangle cut to `window` and rounded out to whole device pixels at `devicePixelRatio`
  /// (snappedToDevicePixels()), so that antialiased edges along it are repainted in full; rectangles that
  /// rounding made overlap are merged.
  DamageRegion snapped(const Rect& window, double devicePixelRatio) const;

  bool operator==(const DamageRegion&) const = default;

 private:
  void mergeCheapestPair();

  std::vector<Rect> _rects;
};

}  // namespace brisk
