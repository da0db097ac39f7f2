#include "render/align.h"

namespace brisk {
namespace {

class AlignNode final : public Node {
 public:
  explicit AlignNode(Alignment alignment) : _alignment(alignment) {}

  void setAlignment(Alignment alignment) {
    if (alignment == _alignment) return;
    _alignment = alignment;
    invalidateLayout();
  }

 protected:
  Size computeLayout(const Constraints& constraints) override {
    // Fill bounded space so there is room to align in; shrink-wrap along an unbounded axis.
    Size childSize;
    for (Node* child : children()) {
      child->layout(constraints.loosened());
      childSize = child->size();
    }
    const Size size = constraints.constrain(
        {constraints.maxWidth == kInfinity ? childSize.width : constraints.maxWidth,
         constraints.maxHeight == kInfinity ? childSize.height : constraints.maxHeight});
    for (Node* child : children()) child->setOffset(_alignment.place(child->size(), size));
    return size;
  }

 private:
  Alignment _alignment;
};

}  // namespace

std::unique_ptr<Node> Align::createNode() const {
  return std::make_unique<AlignNode>(_alignment);
}

void Align::updateNode(Node& node) const {
  static_cast<AlignNode&>(node).setAlignment(_alignment);
}

}  // namespace brisk
