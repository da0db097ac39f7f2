/*
 * Ties a state object to its element: the element creates the state on mount, builds through it,
 * and disposes of it on unmount.
 */
#include "core/stateful_view.h"

namespace brisk {

const View& StateBase::untypedView() const {
  BRISK_ASSERT(_element != nullptr, "view() was read after the state was disposed.");
  return _element->view();
}

void StateBase::scheduleRebuild() {
  _element->scheduleRebuild();
}

bool StateBase::ownerIsBuilding() const {
  return _element->buildQueue().isBuilding();
}

std::unique_ptr<Element> StatefulView::createElement() const {
  return std::make_unique<StatefulViewElement>();
}

Child StatefulViewElement::build() {
  return _state->build(*this);
}

void StatefulViewElement::didMount() {
  _state = static_cast<const StatefulView&>(view()).createState();
  // Linked before the base class mounts, since the state's build() may read view(), which goes
  // through _element.
  _state->_element = this;
  BuildingElement::didMount();
}

void StatefulViewElement::didUpdate(const Child& old) {
  (void)old;
  _state->didUpdateView();
  BuildingElement::didUpdate(old);
}

void StatefulViewElement::willUnmount() {
  BuildingElement::willUnmount();
  // dispose() can still read view(). The link is cleared afterwards, so a state kept alive through
  // sharedState() reports mounted() as false.
  _state->dispose();
  _state->_element = nullptr;
}

}  // namespace brisk
