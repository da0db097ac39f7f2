#include "render/kept_pixels.h"

#include "paint/canvas.h"
#include "paint/surface.h"
#include "render/node.h"
#include "render/view_tree.h"

namespace brisk {
namespace {

// Whether two rectangles already on whole device pixels are the same ones, whatever the rounding errors of
// their logical coordinates: devicePixelsOf() takes a hair off a whole pixel as on it.
bool sameDevicePixels(const Rect& a, const Rect& b, double ratio) {
  return devicePixelsOf(a, ratio) == devicePixelsOf(b, ratio);
}

}  // namespace

KeptPixels::KeptPixels(const Node& owner) : _owner(owner) {}

KeptPixels::~KeptPixels() = default;

double KeptPixels::devicePixelRatio() const {
  const ViewTree* tree = _owner.tree();
  return tree != nullptr ? tree->devicePixelRatio() : 1.0;
}

Rect KeptPixels::deviceArea(const Rect& box) const {
  return snappedToDevicePixels(box, devicePixelRatio());
}

bool KeptPixels::covers(const Rect& box, const Rect& clip) const {
  const ViewTree* tree = _owner.tree();
  if (!_pixels || tree == nullptr) return false;
  const double ratio = tree->devicePixelRatio();
  return sameDevicePixels(_area, deviceArea(box), ratio) && sameDevicePixels(clip, _area, ratio) &&
         !tree->nodesChangedIn(_area);
}

void KeptPixels::putBack(Canvas& canvas) const {
  canvas.putPixels(*_pixels, _area);
}

void KeptPixels::keep(Canvas& canvas, const Rect& box) {
  // Kept only when the whole box was just painted, so that the copy is always what lies under it. Damage
  // that reaches under the box from outside it is larger than the box, and a node that changes under it
  // says so (ViewTree::nodesChangedIn): a frame that repaints exactly the box otherwise has nothing new
  // under it.
  _area = deviceArea(box);
  const Rect clip = canvas.clipBounds();
  if (clip.united(_area) == clip) {
    _pixels = std::make_unique<Surface>(canvas.copyPixels(_area));
  } else {
    _pixels.reset();
  }
}

}  // namespace brisk
