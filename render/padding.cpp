/*
 * Shrinks the constraints by the insets, lays the child out in what is left and adds the insets
 * back to its size.
 */
#include "render/padding.h"

namespace brisk {
namespace {

class PaddingNode final : public Node {
 public:
  explicit PaddingNode(EdgeInsets padding) : _padding(padding) {}

  void setPadding(EdgeInsets padding) {
    if (padding == _padding) return;
    _padding = padding;
    invalidateLayout();
  }

 protected:
  // With 8 on every side, a child of 100 by 20 sits at (8, 8) and the result is 116 by 36.
  // Node::layout() constrains that sum afterwards.
  Size computeLayout(const Constraints& constraints) override {
    Size inner;
    for (Node* child : children()) {
      child->layout(constraints.deflated(_padding));
      child->setOffset({_padding.left, _padding.top});
      inner = child->size();
    }
    return {inner.width + _padding.horizontal(), inner.height + _padding.vertical()};
  }

 private:
  EdgeInsets _padding;
};

}  // namespace

std::unique_ptr<Node> Padding::createNode() const {
  return std::make_unique<PaddingNode>(_padding);
}

void Padding::updateNode(Node& node) const {
  static_cast<PaddingNode&>(node).setPadding(_padding);
}

}  // namespace brisk
