/*
 * Keeps a single child element matched to what build() returns. Mounting, updating and rebuilding
 * all take the same path, and unmounting takes the child down before releasing it.
 */
#include "core/building_element.h"

#include "core/build_queue.h"

namespace brisk {

void BuildingElement::visitChildren(const std::function<void(Element&)>& visitor) {
  if (_child) visitor(*_child);
}

Node* BuildingElement::node() const {
  return _child ? _child->node() : nullptr;
}

void BuildingElement::didMount() {
  rebuild();
}

void BuildingElement::didUpdate(const Child&) {
  rebuild();
}

void BuildingElement::willUnmount() {
  if (!_child) return;
  _child->unmount();
  _child.reset();
}

void BuildingElement::rebuild() {
  markBuilt();
  Child next;
  try {
    BuildQueue::BuildScope scope(buildQueue(), *this);
    next = build();
  } catch (...) {
    // Unwinding has already closed the build scope here, so the error is reported outside it.
    next = reportBuildError(buildQueue(), view(), std::current_exception());
  }
  // Outside the try, so an exception from reconciling is not reported as this element's build
  // error.
  reconcileChild(_child, next);
}

}  // namespace brisk
