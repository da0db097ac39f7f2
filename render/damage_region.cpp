#include "render/damage_region.h"

#include <algorithm>
#include <limits>

namespace brisk {
namespace {

double area(const Rect& rect) {
  return rect.width * rect.height;
}

}  // namespace

void DamageRegion::add(const Rect& rect) {
  if (rect.isEmpty()) return;
  Rect merged = rect;
  // A merge grows the rectangle, which may then reach one it missed before.
  for (bool grew = true; grew;) {
    grew = false;
    for (auto it = _rects.begin(); it != _rects.end(); ++it) {
      if (!it->intersects(merged)) continue;
      merged = merged.united(*it);
      _rects.erase(it);
      grew = true;
      // Erasing invalidates the iterator, so the scan starts again from the beginning.
      break;
    }
  }
  _rects.push_back(merged);
  if (_rects.size() > kMaxRects) mergeCheapestPair();
}

void DamageRegion::mergeCheapestPair() {
  std::size_t first = 0;
  std::size_t second = 1;
  double cheapest = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < _rects.size(); ++i) {
    for (std::size_t j = i + 1; j < _rects.size(); ++j) {
      // The area the union covers beyond the two: 10×10 squares side by side with a gap of 10 have
      // a union of 300, so joining them adds 100.
      const double added = area(_rects[i].united(_rects[j])) - area(_rects[i]) - area(_rects[j]);
      if (added < cheapest) {
        cheapest = added;
        first = i;
        second = j;
      }
    }
  }
  const Rect merged = _rects[first].united(_rects[second]);
  // The later index goes first; erasing the earlier one would shift it.
  _rects.erase(_rects.begin() + static_cast<std::ptrdiff_t>(second));
  _rects.erase(_rects.begin() + static_cast<std::ptrdiff_t>(first));
  // The union may overlap further rectangles, so it goes through add(). Two were removed for this
  // one, so the list is back within the limit and the recursion ends.
  add(merged);
}

bool DamageRegion::intersects(const Rect& area) const {
  return std::any_of(_rects.begin(), _rects.end(),
                     [&area](const Rect& rect) { return rect.intersects(area); });
}

Rect DamageRegion::bounds() const {
  Rect bounds;
  for (const Rect& rect : _rects) bounds = bounds.united(rect);
  return bounds;
}

double DamageRegion::devicePixels(double devicePixelRatio) const {
  double pixels = 0;
  // The ratio applies to both axes, so a 10×10 rectangle counts 400 pixels at ratio 2. No pixel
  // counts twice while the rectangles don't overlap.
  for (const Rect& rect : _rects) pixels += area(rect) * devicePixelRatio * devicePixelRatio;
  return pixels;
}

DamageRegion DamageRegion::snapped(const Rect& window, double ratio) const {
  DamageRegion snapped;
  for (const Rect& rect : _rects) {
    const Rect inside = rect.intersected(window);
    if (inside.isEmpty()) continue;
    snapped.add(snappedToDevicePixels(inside, ratio));
  }
  return snapped;
}

}  // namespace brisk
