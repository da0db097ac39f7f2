#include "core/stateless_view.h"

namespace brisk {
namespace {

class StatelessElement final : public ComponentElement {
 public:
  using ComponentElement::ComponentElement;

 protected:
  Child build() override { return static_cast<const StatelessView&>(view()).build(*this); }
};

}  // namespace

std::unique_ptr<Element> StatelessView::createElement() const {
  return std::make_unique<StatelessElement>();
}

}  // namespace brisk
