/*
 * Forces the child's width, height or both by narrowing the parent's constraints to a single value
 * on each chosen axis before laying the child out. An axis without a value passes on the parent's
 * range unchanged.
 */
#include "render/fixed_size.h"

#include <algorithm>

namespace brisk {
namespace {

class FixedSizeNode final : public Node {
 public:
  FixedSizeNode(std::optional<double> width, std::optional<double> height) : _width(width), _height(height) {}

  void setExtent(std::optional<double> width, std::optional<double> height) {
    if (width == _width && height == _height) return;
    _width = width;
    _height = height;
    invalidateLayout();
  }

 protected:
  Size computeLayout(const Constraints& constraints) override {
    Constraints inner = constraints;
    // The parent's limits win: a width of 50 under a maximum of 30 becomes 30. Setting minimum and
    // maximum to the same value leaves the child no choice on that axis.
    if (_width)
      inner.minWidth = inner.maxWidth = std::clamp(*_width, constraints.minWidth, constraints.maxWidth);
    if (_height)
      inner.minHeight = inner.maxHeight = std::clamp(*_height, constraints.minHeight, constraints.maxHeight);
    Size size = inner.smallest();
    for (Node* child : children()) {
      child->layout(inner);
      child->setOffset({});
      size = child->size();
    }
    return inner.constrain(size);
  }

 private:
  std::optional<double> _width;
  std::optional<double> _height;
};

}  // namespace

std::unique_ptr<Node> FixedSize::createNode() const {
  return std::make_unique<FixedSizeNode>(_width, _height);
}

void FixedSize::updateNode(Node& node) const {
  static_cast<FixedSizeNode&>(node).setExtent(_width, _height);
}

}  // namespace brisk
