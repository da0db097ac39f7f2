/*
 * Puts a stateless view on screen through an element that forwards each build to its view, passing
 * itself as the context.
 */
#include "core/stateless_view.h"

namespace brisk {
namespace {

class StatelessViewElement final : public BuildingElement {
 public:
  using BuildingElement::BuildingElement;

 protected:
  Child build() override { return static_cast<const StatelessView&>(view()).build(*this); }
};

}  // namespace

std::unique_ptr<Element> StatelessView::createElement() const {
  return std::make_unique<StatelessViewElement>();
}

}  // namespace brisk
