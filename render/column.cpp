/*
 * Stacks children vertically in two passes. The first lays each child out and gathers the total
 * height and greatest width, which settle the column's own size. The second hands out offsets,
 * using a start position and a gap derived from the height left over. Changed options trigger a
 * new layout.
 */
#include "render/column.h"

#include <algorithm>

namespace brisk {
namespace {

class ColumnNode final : public Node {
 public:
  explicit ColumnNode(Column::Options options) : _options(options) {}

  void setOptions(Column::Options options) {
    if (options == _options) return;
    _options = options;
    invalidateLayout();
  }

 protected:
  Size computeLayout(const Constraints& constraints) override {
    // Unbounded height lets each child take its own; the column doesn't share out or limit height
    // among them.
    const Constraints childConstraints{0, constraints.maxWidth, 0, kInfinity};
    double contentHeight = 0;
    double width = constraints.minWidth;
    for (Node* child : children()) {
      child->layout(childConstraints);
      contentHeight += child->size().height;
      width = std::max(width, child->size().width);
    }
    // An unbounded height can't be filled, so the column then wraps its content even with max.
    const bool fill = _options.mainAxisSize == MainAxisSize::max && constraints.maxHeight != kInfinity;
    const Size size = constraints.constrain({width, fill ? constraints.maxHeight : contentHeight});

    // When the children are taller than the column, free space is 0, so they start at the top and
    // run past the bottom.
    const double free = std::max(0.0, size.height - contentHeight);
    const auto count = static_cast<double>(children().size());
    double y = 0;
    double gap = 0;
    // With 60 free and three children, spaceBetween gives gaps of 30 from y = 0, spaceAround gaps
    // of 20 from y = 10, and spaceEvenly gaps of 15 from y = 15.
    switch (_options.mainAxisAlignment) {
      case MainAxisAlignment::start:
        break;
      case MainAxisAlignment::center:
        y = free / 2;
        break;
      case MainAxisAlignment::end:
        y = free;
        break;
      case MainAxisAlignment::spaceBetween:
        // A lone child has no gap to widen and stays at the top; the test also avoids dividing by
        // zero.
        gap = count > 1 ? free / (count - 1) : 0;
        break;
      case MainAxisAlignment::spaceAround:
        gap = count > 0 ? free / count : 0, y = gap / 2;
        break;
      case MainAxisAlignment::spaceEvenly:
        gap = free / (count + 1), y = gap;
        break;
    }
    for (Node* child : children()) {
      double x = 0;
      if (_options.crossAxisAlignment == CrossAxisAlignment::center)
        x = (size.width - child->size().width) / 2;
      if (_options.crossAxisAlignment == CrossAxisAlignment::end) x = size.width - child->size().width;
      child->setOffset({x, y});
      y += child->size().height + gap;
    }
    return size;
  }

 private:
  Column::Options _options;
};

}  // namespace

std::unique_ptr<Node> Column::createNode() const {
  return std::make_unique<ColumnNode>(_options);
}

void Column::updateNode(Node& node) const {
  static_cast<ColumnNode&>(node).setOptions(_options);
}

}  // namespace brisk
