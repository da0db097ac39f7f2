/*
 * Passes data changes to the elements that looked the data up, and otherwise acts as a wrapper
 * around one child, whose node it reports as its own.
 */
#include "core/inherited_view.h"

#include <algorithm>

namespace brisk {

std::unique_ptr<Element> InheritedView::createElement() const {
  return std::make_unique<InheritedViewElement>();
}

void InheritedViewElement::visitChildren(const std::function<void(Element&)>& visitor) {
  if (_child) visitor(*_child);
}

Node* InheritedViewElement::node() const {
  return _child ? _child->node() : nullptr;
}

void InheritedViewElement::removeDependent(Element& element) {
  std::erase(_dependents, &element);
}

void InheritedViewElement::didMount() {
  reconcileChild(_child, static_cast<const InheritedView&>(view()).child());
}

void InheritedViewElement::didUpdate(const Child& old) {
  const auto& current = static_cast<const InheritedView&>(view());
  // Dependents are scheduled separately from the child: when both configurations share the same
  // child, reconcileChild() returns at once and would not reach them.
  if (current.differsFrom(static_cast<const InheritedView&>(*old))) {
    for (Element* dependent : _dependents) dependent->scheduleRebuild();
  }
  reconcileChild(_child, current.child());
}

void InheritedViewElement::willUnmount() {
  // Dependents below remove themselves from this element as they unmount, so it must still be
  // alive here.
  if (_child) _child->unmount();
  _child.reset();
}

}  // namespace brisk
