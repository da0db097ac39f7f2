/*
 * Sizes a box around or beyond its child and puts the child at a relative position inside it. The
 * view creates an AlignNode and later passes it changed settings, which trigger a new layout when
 * they differ. Layout runs child first, then box, then offset, since each step needs the sizes
 * from the one before.
 */
#include "render/align.h"

#include <algorithm>

namespace brisk {
namespace {

class AlignNode final : public Node {
 public:
  AlignNode(Alignment alignment, std::optional<Size> minimum) : _alignment(alignment), _minimum(minimum) {}

  void setPlacement(Alignment alignment, std::optional<Size> minimum) {
    if (alignment == _alignment && minimum == _minimum) return;
    _alignment = alignment;
    _minimum = minimum;
    invalidateLayout();
  }

 protected:
  Size computeLayout(const Constraints& constraints) override {
    Size childSize;
    for (Node* child : children()) {
      child->layout(constraints.loosened());
      childSize = child->size();
    }
    // Fill bounded space so there is room to align in; shrink-wrap along an unbounded axis, or around the
    // child when there is a minimum.
    const Size size = constraints.constrain(
        _minimum
            ? Size{std::max(_minimum->width, childSize.width), std::max(_minimum->height, childSize.height)}
            : Size{constraints.maxWidth == kInfinity ? childSize.width : constraints.maxWidth,
                   constraints.maxHeight == kInfinity ? childSize.height : constraints.maxHeight});
    // Offsets wait until the box's size is final: with alignment (1, 0), a 20×10 child in a 100×40
    // box goes to (80, 15).
    for (Node* child : children()) child->setOffset(_alignment.place(child->size(), size));
    return size;
  }

 private:
  Alignment _alignment;
  std::optional<Size> _minimum;
};

}  // namespace

std::unique_ptr<Node> Align::createNode() const {
  return std::make_unique<AlignNode>(_alignment, _minimum);
}

// The cast relies on the node having come from createNode() above.
void Align::updateNode(Node& node) const {
  static_cast<AlignNode&>(node).setPlacement(_alignment, _minimum);
}

}  // namespace brisk
