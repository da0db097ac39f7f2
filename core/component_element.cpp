/*
 * Holds the one child that build() describes and refreshes it on mount and on each update. It has
 * no node of its own and passes on its child's, or null without a child.
 */
#include "core/component_element.h"

#include "core/build_owner.h"

namespace brisk {

void ComponentElement::visitChildren(const std::function<void(Element&)>& visitor) {
  if (_child) visitor(*_child);
}

Node* ComponentElement::node() const {
  return _child ? _child->node() : nullptr;
}

void ComponentElement::didMount() {
  performRebuild();
}

void ComponentElement::didUpdate(const Child&) {
  performRebuild();
}

void ComponentElement::willUnmount() {
  if (!_child) return;
  _child->unmount();
  _child.reset();
}

void ComponentElement::performRebuild() {
  Child next;
  try {
    // The scope ends with the try block, before the child is updated, so it covers this element's
    // build alone.
    BuildOwner::BuildScope scope(owner());
    next = build();
  } catch (...) {
    next = reportBuildError(owner(), view(), std::current_exception());
  }
  updateChild(_child, next);
}

}  // namespace brisk
