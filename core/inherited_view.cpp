#include "core/inherited_view.h"

#include <algorithm>

namespace brisk {

std::unique_ptr<Element> InheritedView::createElement() const {
  return std::make_unique<InheritedElement>();
}

void InheritedElement::visitChildren(const std::function<void(Element&)>& visitor) {
  if (_child) visitor(*_child);
}

Node* InheritedElement::node() const {
  return _child ? _child->node() : nullptr;
}

void InheritedElement::removeDependent(Element& element) {
  std::erase(_dependents, &element);
}

void InheritedElement::didMount() {
  updateChild(_child, static_cast<const InheritedView&>(view()).child());
}

void InheritedElement::didUpdate(const Child& old) {
  const auto& current = static_cast<const InheritedView&>(view());
  if (current.updateShouldNotify(static_cast<const InheritedView&>(*old))) {
    for (Element* dependent : _dependents) dependent->markNeedsBuild();
  }
  updateChild(_child, current.child());
}

void InheritedElement::willUnmount() {
  if (_child) _child->unmount();
  _child.reset();
}

}  // namespace brisk
