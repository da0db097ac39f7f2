#include "core/stateful_view.h"

namespace brisk {

const View& StateBase::untypedView() const {
  BRISK_ASSERT(_element != nullptr, "view() was read after the state was disposed.");
  return _element->view();
}

void StateBase::markNeedsBuild() {
  _element->markNeedsBuild();
}

bool StateBase::ownerIsBuilding() const {
  return _element->owner().isBuilding();
}

std::unique_ptr<Element> StatefulView::createElement() const {
  return std::make_unique<StatefulElement>();
}

Child StatefulElement::build() {
  return _state->build(*this);
}

void StatefulElement::didMount() {
  _state = static_cast<const StatefulView&>(view()).createState();
  _state->_element = this;
  ComponentElement::didMount();
}

void StatefulElement::didUpdate(const Child& old) {
  (void)old;
  _state->didUpdateView();
  ComponentElement::didUpdate(old);
}

void StatefulElement::willUnmount() {
  ComponentElement::willUnmount();
  _state->dispose();
  _state->_element = nullptr;
}

}  // namespace brisk
